/*
 * Follows a chest from the grant to the closed screen and compares what is revealed, summed up,
 * stored and shown in the wallet. ChestOpening collects a real road chest through the backend,
 * whose ChestReady event fills the result that the expectations are worked out from. ChestResults
 * raises that event itself with handwritten contents, so it tests the screen alone. In both, the
 * screen must be ready before it is tapped open, and further taps lead through the items to the
 * summary.
 */
#include "core/Codec.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"
#include "game/economy/CurrencySO.h"
#include "game/economy/RewardRowListSO.h"
#include "game/economy/RewardSO.h"
#include "game/economy/ui/ChestOpenSequenceUIController.h"
#include "game/economy/ui/ChestRewardItemUIController.h"
#include "game/economy/ui/DisplayableUIController.h"
#include "game/economy/ui/UIDoobers.h"
#include "game/foundation/ApplicationManager.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/content/UIConfigSO.h"
#include "game/progression/Ladder.h"
#include "game/progression/TalentSO.h"
#include "game/progression/WeaponSO.h"
#include "support/BootedTest.h"
#include "support/PlayerTest.h"

namespace vm {
namespace {

using Sequence = ChestOpenSequenceUIController::SequenceSteps;

/// A reward cell of the reveal that notes each item that it is filled with.
struct RevealRecorder : DisplayableRewardUIController {
    // Leaves out the base's work, so the recorder needs no labels of its own; an empty item is
    // noted as "none" instead of being read.
    void Initialize(const Item& item) override { Revealed.push_back(item ? item->displayTitle() : "none"); }
    std::vector<std::string> Revealed;
};
using LootType = ChestOpenSequenceUIController::LootType;

/// The chest at the end of the first tier's road, which the backend fills by the player's tier.
class ChestOpening : public PlayerTest {
protected:
    using Cells = std::vector<std::pair<std::string, std::string>>;

    ChestOpening() {
        // The game has to be running first, because Watch looks up the screen in the loaded scene.
        StartGame();
        Watch();
    }

    /// The screen of the menu as it is loaded now.
    void Watch() {
        screen = Scenes::FindComponent<ChestOpenSequenceUIController>();
        recorder = GameObject::Create("Recorder")->AddComponent<RevealRecorder>();
        // Joins the screen's own reward cells, so it is handed the same items in the same order.
        screen->CurrentDisplayableRewardControllers.push_back(recorder);
        EventManager::StartListening("ChestReady", {this, [this](const EventData& data) {
                                                        // Keeps a copy of its own, so the result does not
                                                        // depend on the event's data afterwards.
                                                        result = data.GetValue().AsDict().Clone();
                                                    }});
    }

    /// Plays the three matches that the road's chest needs, then collects it.
    void CollectRoadChest(const std::function<void(const Dict&)>& edit = {}) {
        EditPlayer([&](const Dict& player) {
            player.Set("nickname", "Rowan");
            for (int match = 0; match < 3; ++match) {
                Ladder::RecordMatch(*Player().GetGlobalConfig(), player, true, 0);
            }
            // Runs after the matches are recorded, so a test's changes have the last word on the
            // document.
            if (edit) edit(player);
        });
        // The fixture's first look at the screen was before the edit, so the screen is looked up
        // again and gets a new recorder.
        Watch();
        // Read after the edit and before the collection, so that the difference to the later
        // document is the chest alone.
        before = StoredPlayer(Player().GetUID());
        const Asset<RewardRowListSO> road = Assets::Get<RewardRowListSO>("Design/Roads/Road_Tier1");
        // Index 2 is the third step. This returns before the backend has answered, so tests call
        // AwaitCommands before they read the result.
        Player().CollectStep(road, *road->steps.at(2), {this, [] {}});
    }

    /// A tap, through a control that a player can see.
    static void Tap(std::string_view path) {
        const Ref<GameObject> control = Scenes::Find(path);
        // Stops the tap with the path in the message, but the calling test goes on.
        ASSERT_TRUE(control && control->IsActiveInHierarchy()) << path;
        control->GetComponent<Button>()->Click();
    }

    static std::string Shown(std::string_view path) {
        return Scenes::Find(path)->GetComponent<Label>()->GetText();
    }

    void AwaitReady() {
        ASSERT_TRUE(RunUntil([] { return static_cast<bool>(Scenes::Find("ChestScreen/OpenTap")); }));
    }

    /// Taps the chest open and on through every item, as fast as the reveals allow.
    void PlayToSummary() {
        AwaitReady();
        Tap("OpenTap");
        // The limit of 20 taps ends the loop if the screen gets stuck; the caller's checks then
        // fail instead of the test hanging.
        for (int taps = 0; taps < 20 && screen->State() != Sequence::Summary; ++taps) {
            RunSeconds(0.4);
            Tap("NextTap");
        }
        // Gives the summary time to fill and the counters time to arrive before they are read.
        RunSeconds(2);
    }

    /// What each item of the summary shows: its title and its count.
    static Cells SummaryCells() {
        Cells cells;
        for (const Ref<GameObject>& cell : Scenes::Find("Summary/Items")->Children()) {
            const auto reward = cell->GetComponent<DisplayableRewardUIController>();
            cells.emplace_back(reward->TitleText->GetText(), reward->QuantityText->GetText());
        }
        return cells;
    }

    /// The title and the whole count of each item of the result, in the order of the reveal.
    Cells Granted() const {
        Cells granted;
        const auto add = [&](std::string_view kind, const auto& find) {
            for (const auto& [name, entry] : result.GetDict(kind)) {
                // An entry is either a plain number or a pair of kept and spare cards: count 3 and
                // over 2 give 5.
                const int count =
                    entry.IsNumber() ? entry.AsInt() : entry["count"].AsInt() + entry["over"].AsInt();
                granted.emplace_back(find(name)->displayTitle(), std::to_string(count));
            }
        };
        // The order of these three calls is the order in which the screen must reveal the items,
        // since the tests compare whole lists.
        add("currencies", [](const std::string& name) { return Player().GetCurrencyByName(name); });
        add("talents", [](const std::string& name) { return Player().GetTalentConfigById(name); });
        add("weapons", [](const std::string& name) { return Player().GetWeaponConfigById(name); });
        return granted;
    }

    std::vector<std::string> GrantedTitles() const {
        std::vector<std::string> titles;
        for (const auto& [title, count] : Granted()) titles.push_back(title);
        return titles;
    }

    /// The client, the store and the wallet's counter all hold what the player had and what the chest gave.
    void ExpectDocumentsAgree() {
        const Dict stored = StoredPlayer(Player().GetUID());
        // Has to be complete before the currencies are checked, because spare cards are paid out
        // in gold.
        int surplusGold = 0;
        for (const char* kind : {"talents", "weapons"}) {
            for (const auto& [name, entry] : result.GetDict(kind)) {
                const LootValue value = LootValue::Read(entry);
                surplusGold += value.GoldValue;
                const int cards = stored[kind][name]["cards"].AsInt();
                // Only the kept cards go on the pile. With count 3 and over 2 it grows by 3, and
                // the other two appear in GoldValue.
                EXPECT_EQ(cards, before.GetDict(kind).GetDict(name).GetInt("cards") + value.Count) << name;
                EXPECT_EQ(Player().GetRawData()[kind][name]["cards"].AsInt(), cards) << name;
            }
        }
        for (const auto& [name, entry] : result.GetDict("currencies")) {
            // With 10 gold in the chest and spare cards worth 80, the stored gold must have risen
            // by 90.
            const int extra = name == "Gold" ? surplusGold : 0;
            EXPECT_EQ(stored["currencies"][name].AsInt(),
                      before.GetDict("currencies").GetInt(name) + entry.AsInt() + extra);
            EXPECT_EQ(Player().GetCurrencyAmount(name), stored["currencies"][name].AsInt()) << name;
        }
        // The counters are read as they stand, so this has to run after the reveals have ended.
        EXPECT_EQ(CounterShows("Wallet/Gold"), stored["currencies"]["Gold"].AsInt());
        EXPECT_EQ(CounterShows("Wallet/Gems"), stored["currencies"]["Gems"].AsInt());
    }

    static int CounterShows(std::string_view path) {
        return static_cast<int>(Scenes::Find(path)->GetComponent<ProgressBar>()->GetValue());
    }

    const std::vector<std::string>& Revealed() const { return recorder->Revealed; }

    Ref<ChestOpenSequenceUIController> screen;
    Ref<RevealRecorder> recorder;
    // The stored document from just before the collection, which ExpectDocumentsAgree counts from.
    Dict before;
    // The contents of the latest ChestReady event; empty until one arrives.
    Dict result;
};

TEST_F(ChestOpening, TheChestShowsAtOnceThenGivesEachItemInTurnAndTheWalletAgreesWithTheStore) {
    CollectRoadChest();
    // Checked before AwaitCommands: the screen and the chest must be there without waiting for the
    // reply.
    EXPECT_EQ(screen->State(), Sequence::Starting);
    EXPECT_TRUE(Scenes::Find("ChestScreen"));
    EXPECT_EQ(Scenes::Find("ChestLocator")->ChildCount(), 1);

    AwaitCommands();
    // With fewer than two items the order of the reveals would prove nothing.
    ASSERT_GE(Granted().size(), 2);
    PlayToSummary();
    EXPECT_EQ(Revealed(), GrantedTitles());
    EXPECT_EQ(SummaryCells(),
              Granted());  // A new player's items have every level ahead, so no card is spare.
    ExpectDocumentsAgree();

    Tap("Collect");
    EXPECT_FALSE(Scenes::Find("ChestScreen"));
}

TEST_F(ChestOpening, QuickTapsMoveOnOneItemEachAndCountEveryAmountOnce) {
    CollectRoadChest();
    AwaitCommands();
    AwaitReady();
    // A new item takes a second tap, which turns it into an ordinary one.
    const auto taps = std::ranges::count_if(screen->Steps(), [](const auto& step) { return !step.isNew; }) +
                      2 * std::ranges::count_if(screen->Steps(), [](const auto& step) { return step.isNew; });
    // Two ordinary items and one new one would need 2 + 2 * 1 = 4 taps after this one.
    Tap("OpenTap");
    for (int tap = 0; tap < taps; ++tap) Tap("NextTap");  // All in one frame, before any reveal is shown.
    // No time has passed since the chest was opened, so the skipped reveals and the summary all
    // have to catch up here.
    RunSeconds(2);
    ASSERT_EQ(screen->State(), Sequence::Summary);
    EXPECT_EQ(Revealed(), GrantedTitles());
    EXPECT_EQ(SummaryCells(), Granted());
    ExpectDocumentsAgree();
}

TEST_F(ChestOpening, ARestartHalfwayLosesNothingSinceTheReplyHadPutTheItemsInTheDocument) {
    CollectRoadChest();
    AwaitCommands();
    AwaitReady();
    Tap("OpenTap");
    RunSeconds(0.5);
    // One item has been revealed and the rest are still waiting when the game restarts.
    ASSERT_EQ(Revealed().size(), 1);

    ApplicationManager::inst->ReloadGame();
    AwaitMenu();
    EXPECT_FALSE(Scenes::Find("ChestScreen"));
    // The result is the fixture's own copy and outlives the reload, so it can still be held
    // against the store.
    const Dict stored = StoredPlayer(Player().GetUID());
    for (const char* kind : {"currencies", "talents", "weapons"}) {
        EXPECT_EQ(Player().GetRawData()[kind], stored[kind]) << kind;
        for (const auto& [name, entry] : result.GetDict(kind))
            EXPECT_TRUE(stored[kind][name].HasValue()) << name;
    }
}

TEST_F(ChestOpening, CardsBeyondTheLastLevelComeOutAsCardsAndAreSummedUpAsGold) {
    CollectRoadChest([](const Dict& player) {
        for (const GearGroup& group : Player().GetUIConfig()->Gear) {
            for (const Asset<WeaponSO>& weapon : group.weapons) {
                // With all weapons at the last level, any weapon card from the chest is spare.
                player.EnsureDict("weapons").Set(weapon->Name(), Dict{{"level", Player().GetWeaponLevelMax()},
                                                                      {"rarity", 5},
                                                                      {"cards", 0},
                                                                      {"seen", true},
                                                                      {"talents", "1"}});
            }
        }
    });
    AwaitCommands();
    AwaitReady();
    // Starts with the chest's own gold; the loop adds what the spare cards are worth, giving the
    // single gold line of the summary.
    int gold = result["currencies"]["Gold"].AsInt();
    int weapons = 0;
    for (const auto& step : screen->Steps()) {
        gold += step.overageGold;
        if (step.lootType != LootType::Weapon) continue;
        ++weapons;
        EXPECT_TRUE(step.isMaxed);
        // The whole count is spare, since no level is left to spend a card on.
        EXPECT_EQ(step.count, step.overageCount);
        EXPECT_GT(step.overageGold, 0);
    }
    // Without a weapon in the chest the checks in the loop would never have run.
    ASSERT_GT(weapons, 0);
    PlayToSummary();
    const Cells cells = SummaryCells();
    ASSERT_FALSE(cells.empty());
    EXPECT_EQ(cells.front(), Cells::value_type("Gold", std::to_string(gold)));
    // Weapons that were all spare get no line, and their gold joins the line that is already
    // there.
    EXPECT_EQ(cells.size(), Granted().size() - weapons);
    ExpectDocumentsAgree();
}

/// Results that no shipped chest gives, told to the screen as the backend would.
class ChestResults : public ChestOpening {
protected:
    void Tell(const std::string& json) {
        // Nothing is granted by the backend here, so the player's documents do not change and are
        // not compared in these tests.
        EventManager::TriggerEvent("ChestReady", Json::Parse(json).AsDict());
        RunFrames(3);
    }
};

TEST_F(ChestResults, TheSummaryTurnsSurplusIntoGoldAndLeavesOutItemsThatWereAllSurplus) {
    // Each case holds the event, the titles revealed and the summary. In the second, 2 spare cards
    // add a line of 50 gold and 3 cards stay. In the third, nothing is kept, so the axe is
    // revealed but the summary shows only 10 + 80 = 90 gold.
    const std::tuple<const char*, std::vector<std::string>, std::vector<std::pair<std::string, std::string>>>
        kCases[] = {
            {R"({"type": "Chest_Wooden", "currencies": {"Gold": 250}})", {"Gold"}, {{"Gold", "250"}}},
            {R"({"type": "Chest_Wooden", "weapons": {"Axe_Fire": {"count": 3, "over": 2, "gold": 50}}})",
             {"Cindercleaver"},
             {{"Gold", "50"}, {"Cindercleaver", "3"}}},
            {R"({"type": "Chest_Wooden", "currencies": {"Gold": 10},
             "weapons": {"Axe_Fire": {"count": 0, "over": 4, "gold": 80}}})",
             {"Gold", "Cindercleaver"},
             {{"Gold", "90"}}},
        };
    for (const auto& [result, reveals, summary] : kCases) {
        // One recorder serves all cases, so the titles of the previous case have to go first.
        recorder->Revealed.clear();
        Tell(result);
        PlayToSummary();
        EXPECT_EQ(Revealed(), reveals) << result;
        EXPECT_EQ(SummaryCells(), summary) << result;
        // Closes the screen, so that the next case opens a chest from the start.
        Tap("Collect");
    }
}

TEST_F(ChestResults, ATapBeforeTheLastRevealStillRevealsThatItemWhenTheSummaryAddsTheGoldLine) {
    Tell(R"({"type": "Chest_Wooden", "weapons": {"Axe_Fire": {"count": 3, "over": 2, "gold": 50}}})");
    AwaitReady();
    Tap("OpenTap");
    // Comes in the same frame as the opening tap, before the item has been revealed.
    Tap("NextTap");
    RunSeconds(1);
    EXPECT_THAT(Revealed(), testing::ElementsAre("Cindercleaver"));
    EXPECT_EQ(SummaryCells(), Cells({{"Gold", "50"}, {"Cindercleaver", "3"}}));
}

TEST_F(ChestResults, TheRevealLineShowsAllTheCardsAndWhatTheSpareOnesBecame) {
    Tell(R"({"type": "Chest_Wooden", "weapons": {"Axe_Fire": {"count": 3, "over": 2, "gold": 50}}})");
    AwaitReady();
    Tap("OpenTap");
    RunSeconds(0.5);
    // A new item is announced first, and a tap turns it into the ordinary view that has the count
    // and surplus lines.
    if (screen->State() == Sequence::NewItem) Tap("NextTap");
    // All cards are counted, 3 kept and 2 spare; the lines below it split off the 2 and their 50
    // gold.
    EXPECT_EQ(Shown("Reveal/Count/Amount"), "5");
    EXPECT_EQ(Shown("Reveal/Surplus/Cards"), "2");
    EXPECT_EQ(Shown("Reveal/Surplus/Gold"), "50");
    EXPECT_TRUE(Scenes::Find("Reveal/Surplus"));
}

TEST_F(ChestResults, TheBadgeCountsDownAndTheChestEmptiesWithTheLastItem) {
    Tell(R"({"type": "Chest_Golden", "currencies": {"Gold": 5, "Gems": 2, "Material_Rare": 1}})");
    AwaitReady();
    const auto animator = Scenes::Find("ChestLocator")->GetComponentInChildren<Animator>();
    std::vector<std::string> badges;
    Tap("OpenTap");
    for (int item = 0; item < 3; ++item) {
        // The opening tap already brings out the first of the three items, so the badge starts at
        // 2. It is gone once the last item is out, which is also when the chest turns empty.
        const Ref<GameObject> badge = Scenes::Find("ChestScreen/Stage/Badge");
        badges.push_back(badge ? Shown("Badge/Count") : "hidden");
        EXPECT_EQ(animator->GetBool("chestEmpty"), item == 2);
        RunSeconds(0.4);
        Tap("NextTap");
    }
    EXPECT_THAT(badges, testing::ElementsAre("2", "1", "hidden"));
    EXPECT_EQ(screen->State(), Sequence::Summary);
}

TEST_F(ChestResults, AnUnknownItemIsLeftOutAndTheRestStillOpens) {
    Tell(R"({"type": "Chest_Wooden", "currencies": {"Gold": 30}, "weapons": {"Axe_Nowhere": 3}})");
    // The unknown name is reported as an error, while the gold beside it is still revealed and
    // summed up.
    EXPECT_THAT(TakeErrors(), testing::Contains(testing::HasSubstr("unknown weapon with name Axe_Nowhere")));
    PlayToSummary();
    EXPECT_THAT(Revealed(), testing::ElementsAre("Gold"));
    EXPECT_THAT(SummaryCells(), testing::ElementsAre(std::pair("Gold", "30")));
}

TEST_F(ChestResults, AnEmptyChestClosesAtTheFirstTapAndCallsItsGrantBack) {
    int completions = 0;
    const Asset<RewardSO> chest = Player().GetRewardConfig("Chest_Wooden");
    // The callback is handed over before the event is raised, and it must have run exactly once by
    // the time the screen is closed.
    chest->award(Player().GetRawData(), 1, {this, [&] { ++completions; }});
    Tell(R"({"type": "Chest_Wooden"})");
    AwaitReady();
    Tap("OpenTap");
    EXPECT_FALSE(Scenes::Find("ChestScreen"));
    EXPECT_EQ(completions, 1);
    // With no item to reveal, the opening tap goes straight to the end of the sequence.
    EXPECT_EQ(screen->State(), Sequence::Summary);
}

}  // namespace

VM_DESCRIBE(RevealRecorder, DisplayableRewardUIController) {}

}  // namespace vm
