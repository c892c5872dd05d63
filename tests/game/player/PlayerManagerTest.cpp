/*
 * Runs the player manager against the local backend and checks both sides: what the client shows
 * or changes at once, and what the backend has stored. Completions, events and log lines add to
 * one story, so a single comparison covers which of them happened and in what order. Canned
 * replies stand in for backend answers that are hard to provoke. Several tests reload the game
 * midway, after which the managers are fetched anew through their static instances. The shard
 * tests at the end are plain calculations.
 */
#include "core/Codec.h"
#include "engine/assets/Localization.h"
#include "engine/device/Preferences.h"
#include "engine/ui/Button.h"
#include "game/economy/CostsConfigSO.h"
#include "game/economy/CurrencySO.h"
#include "game/foundation/ApplicationConstants.h"
#include "game/foundation/ApplicationManager.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/GameOperationsDirector.h"
#include "game/foundation/content/UIConfigSO.h"
#include "game/foundation/content/VaultmarchConfigRootSO.h"
#include "game/match/connection/ShardingManager.h"
#include "game/player/PlayerAuthManager.h"
#include "game/player/PopupsManager.h"
#include "game/progression/CosmeticSO.h"
#include "game/progression/TalentSO.h"
#include "game/progression/TalentsManager.h"
#include "game/progression/TierSO.h"
#include "game/progression/WeaponSO.h"
#include "game/social/PartyManager.h"
#include "game/social/custom/CustomMatchManager.h"
#include "local/backend/Store.h"
#include "online/Sinks.h"
#include "support/BootedTest.h"
#include "support/PlayerTest.h"

namespace vm {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class PlayerManagerTest : public PlayerTest {
protected:
    PlayerManagerTest() { StartGame(); }

    /// Sends a harmless command; its name joins the story when it completes.
    void Send(const std::string& name, bool isBlocking) {
        // The name is heard through the completion callback only, so a command that fails or is
        // dropped leaves no trace in the story.
        Player().CallUpdateCommand("getAllPopups", isBlocking, {}, "T01", Tell(name));
    }
    Callback<void(Dict)> Tell(const std::string& word) {
        return {this, [this, word] { story.push_back(word); }};
    }
    void Hear(std::initializer_list<const char*> events) {
        for (const char* event : events) {
            // The event name is captured by value, since the loop variable is gone by the time the
            // event is raised.
            EventManager::StartListening(event, {this, [this, event] { story.emplace_back(event); }});
        }
    }
    /// The shell logs every failure that it shows.
    void ExpectFailure(std::string_view text) {
        ExpectText(text);
        EXPECT_THAT(TakeErrors(), testing::Contains(HasSubstr(text)));
    }
    void ExpectText(std::string_view text) {
        EXPECT_TRUE(RunUntil([&] { return IsTextShown(text); })) << text;
    }
    // Presses the button of the error popup and waits for the menu, so the next command meets a
    // running game.
    void Retry() {
        GameOperationsDirector::inst->ErrorActionButton->OnClick.Invoke();
        AwaitMenu();
    }
    void ExpectDocumentAsStored() {
        // Commands still under way would make the two sides differ, so they are awaited first. The
        // comparison then works on a clone, because removing "tms" must not touch the player's
        // live data.
        AwaitCommands();
        const Dict local = Player().GetRawData().Clone();
        local.Remove("tms");
        EXPECT_EQ(Value(local), Value(StoredPlayer(Player().GetUID())));
    }

    std::vector<std::string> story;
};

// Two blocking commands and enough free ones to bring the total to the queue's limit. The second
// blocking command is sent early but has to wait for everything else, so it finishes last, while
// the free ones go ahead of it.
TEST_F(PlayerManagerTest, BlockingCommandsWaitForAllOthersAndTheRestForNone) {
    Send("first", true);
    Send("second", true);
    for (int index = 2; index < PlayerManager::MAX_SEND_QUEUE; ++index) Send("free", false);
    const Ref<GameObject> indicator = GameOperationsDirector::inst->NetworkWaitView;
    // Checked before any frame has run: the wait indicator appears with the sending itself.
    EXPECT_TRUE(indicator->IsActiveSelf());
    AwaitCommands();
    // The indicator gets one more frame after the last reply to go away.
    RunFrames(1);
    EXPECT_FALSE(indicator->IsActiveSelf());
    ASSERT_EQ(std::ssize(story), PlayerManager::MAX_SEND_QUEUE);
    EXPECT_EQ(story.front(), "first");
    EXPECT_EQ(story.back(), "second");
}

TEST_F(PlayerManagerTest, AnOrdinaryReplyRaisesItsEventBeforeTheCompletionAndItsChestAfter) {
    Hear({"Bell", "ChestReady", "CurrenciesUpdated", "PlayerDataUpdated"});
    // Replaces the next answer to this command with one that carries both an event name and a
    // chest command.
    backend.Settings.NextReplies.Set(
        "getAllPopups", Dict{{"raiseEvent", "Bell"},
                             {"command", Dict{{"type", "chest"}, {"data", Dict{{"type", "Chest_Wooden"}}}}}});
    Send("done", true);
    AwaitCommands();
    // The completion sits between the two: code waiting for "done" can rely on "Bell" having been
    // raised, but not yet on the chest.
    EXPECT_THAT(story, ElementsAre("Bell", "done", "ChestReady", "CurrenciesUpdated", "PlayerDataUpdated"));
}

TEST_F(PlayerManagerTest, AControlReplyEndsInItsPopupAndARetryRecovers) {
    // A message inside the error is shown as it is, and an error without one falls back to a code.
    // Maintenance goes before an error in the same reply, and an empty reply gives the general
    // text.
    const std::pair<Value, const char*> kCases[] = {
        {Dict{{"error", Dict{{"message", "Out of stock"}}}}, "Out of stock"},
        {Dict{{"error", "x"}}, " Code Up001"},
        {Dict{{"maintenance", "Back at noon"}, {"error", "Player15"}}, "Back at noon"},
        {Dict{{"forceRestart", "New season"}}, "New season"},
        {nullptr, "went wrong"}};
    for (const auto& [reply, text] : kCases) {
        backend.Settings.NextReplies.Set("getAllPopups", reply);
        Send("completed", true);
        ExpectFailure(text);
        Retry();
    }
    Send("recovered", true);
    AwaitCommands();
    // None of the five failed commands may run its completion. If one did, "completed" would stand
    // here beside "recovered".
    EXPECT_THAT(story, ElementsAre("recovered"));
}

TEST_F(PlayerManagerTest, AnIncompleteDocumentIsReportedRatherThanLeftHanging) {
    // The reply holds a user and nothing else, so reading it fails partway through. That must end
    // in the failure callback with a code, since a caller that hears nothing would wait for ever.
    backend.Settings.NextReplies.Set("getUserInitData", Dict{{"user", Dict{{"tier", 1}}}});
    Player().RetrievePlayerData([] { FAIL(); },
                                {this, [this](std::string message) { story.push_back(message); }});
    RunUntil([&] { return !story.empty(); });
    EXPECT_THAT(story, ElementsAre(HasSubstr(" Code Initial06.")));
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("Exception retrieving player data")));
}

// The client applies each change itself, without waiting for the reply, while the backend works
// out the same change on its own. Both must reach the same document, so a rule changed on one side
// only shows up here.
TEST_F(PlayerManagerTest, WhatCommandsChangeAtOnceIsWhatTheBackendStores) {
    EditPlayer([](const Dict& player) {
        for (const auto& currency : Player().contentRoot->currencies) {
            if (currency->Name() != CurrencySO::Type_Trophy) Wallet::Add(player, currency->Name(), 100'000);
        }
        // Cards and currencies are plentiful, so the upgrade from level 9 to 10 cannot fail for
        // want of either.
        player["weapons"]["Sword_Neutral"].AsDict().SetAll({{"level", 9}, {"cards", 5000}, {"seen", false}});
        for (const auto& cosmetic : Player().contentRoot->cosmetics) cosmetic->GiveTo(player);
        player.Set("tier", 2);
        player.Set("tierHighest", 2);
        player.Set("tierSeen", 2);
    });
    const Asset<WeaponSO> sword = Player().GetCurrentEquippedWeaponSO();
    Hear({"WeaponUptiered", "WeaponLeveled", "XPChanged", "PlayerStatsUpdated"});
    Player().UpgradeGear(Player().GetCostsConfig(), sword, {}, {});
    // No time has run since the call, so these events come from the local change and not from the
    // reply.
    EXPECT_THAT(story, ElementsAre("WeaponUptiered", "WeaponLeveled", "XPChanged", "PlayerStatsUpdated"));
    Player().MarkGearSeen(sword);
    Player().EquipEmote(1, Player().GetCosmeticByName("Emote_Party"));
    Player().EquipOutfit(Player().GetCosmeticByName("Head_Wizard"));
    Player().UpdateNickname("Rowan", {}, [] { FAIL(); }, [] { FAIL(); });
    Player().MarkShopSeen({});
    // One comparison after the whole series: the commands above must also agree when they are sent
    // one straight after the other.
    ExpectDocumentAsStored();

    const Asset<RewardRowListSO> road = Player().GetTierSOFromTier(1)->rewardRowListSO;
    for (const Ptr<RewardStep>& step : road->steps) {
        Player().CollectStep(road, *step, {});
        // Compared after each step, so a difference points to the reward that caused it.
        ExpectDocumentAsStored();
    }
    EXPECT_TRUE(Player().HasCollectedStepReward(*road, *road->steps.back()));
    EXPECT_EQ(Player().GetWeaponState(sword->Name())["level"], 10);
}

// The commands go to the backend directly, past the client's own checks. Each names its refusal
// under a different key, such as "error", "failure", "invalid" or "err", hence the key in every
// row.
TEST_F(PlayerManagerTest, TheBackendRefusesWhatIsNotOwnedEarnedOrAllowed) {
    const Asset<RewardRowListSO> road = Player().GetTierSOFromTier(2)->rewardRowListSO;
    const std::tuple<const char*, Dict, const char*> kCases[] = {
        {"equipWeapon", {{"weapon", Player().contentRoot->weapons.back()->Name()}}, "error"},
        {"upgradeWeapon", {{"weapon", "Sword_Neutral"}}, "error"},
        {"equipOutfit", {{"item", "Head_Wizard"}}, "error"},
        {"equipEmote", {{"emote", "Emote_Smile"}, {"ndx", 99}}, "error"},
        {"collectStepReward", {{"rewardList", road->Name()}, {"step", road->steps.back()->id}}, "error"},
        {"markTierSeen", {{"tier", 2}}, "error"},
        {"updateNickname", {{"nickname", "<b>Bold</b>"}}, "failure"},
        {"loginEmail", {{"email", "a@b.example"}, {"linkCode", "000000"}}, "invalid"},
        {"reloginEmail", {{"email", "a@b.example"}, {"token", "guess"}}, "err"}};
    const Dict before = StoredPlayer(Player().GetUID());
    for (const auto& [command, request, refusal] : kCases)
        EXPECT_TRUE(Call(command, request).Contains(refusal)) << command;
    // A refusal has to leave the stored document as it was; a command that reported an error after
    // changing half of it would fail here.
    EXPECT_EQ(Value(StoredPlayer(Player().GetUID())), Value(before));
}

// Sections that the reply lacks, here the weapons, stay as they are. A talent that the content
// does not know is logged and skipped, and the rest of the reply still applies.
TEST_F(PlayerManagerTest, ALootReplyReplacesOnlyWhatItCarriesAndSkipsUnknownNames) {
    const int gold = Player().GetCurrencyAmount("Gold");
    const Value weapons = Player().GetRawData()["weapons"].Clone();
    Player().HandleLootRewardResponse({"1", "test"}, {{"currencies", Dict{{"Gold", gold + 50}}},
                                                      {"talents", Dict{{"Unheard", Dict{{"cards", 1}}}}}});
    EXPECT_THAT(TakeErrors(), ElementsAre("Cannot find talent with name Unheard"));
    EXPECT_EQ(Player().GetRawData()["weapons"], weapons);
    const Dict record = Analytics::Recorded().Events.back().Parameters;
    EXPECT_EQ(record["resource_delta"], 50);
    // The recorded balance is the amount before the reward. Starting from 200 gold, the reply
    // would say 250, and the record a delta of 50 and a balance of 200.
    EXPECT_EQ(record["resource_balance"], gold);
}

TEST_F(PlayerManagerTest, AnEquippedTalentRaisesTheTotalsAndAMissingLoadoutAddsNothing) {
    const int bare = Player().GetTotalDamage() + Player().GetTotalHealth() + Player().GetTotalArmor();
    const auto total = [] {
        return Player().GetTotalDamage() + Player().GetTotalHealth() + Player().GetTotalArmor();
    };
    const Ptr<TalentLoadoutData> loadout = Player().GetTalentsManager()->GetLoadouts().front();
    for (const Asset<TalentSO>& talent : Player().uiConfig->Talents)
        loadout->Offense.push_back(talent->Name());
    // The talents differ in which total they raise, so the test adds all of them and compares the
    // sum of damage, health and armour.
    EXPECT_GT(total(), bare);
    // Points the weapon at a loadout that does not exist. The totals must fall back to the bare
    // values and not keep the talents counted before.
    Player().GetWeaponState("Sword_Neutral").Set("talents", "gone");
    EXPECT_EQ(total(), bare);
}

TEST_F(PlayerManagerTest, AServerPopupShowsOnceAtItsLocation) {
    EditPlayer([](const Dict& player) {
        const List afterMatch{"postMatch"};
        player.Set("popups", List{Dict{{"type", "popup"}, {"id", "Well fought"}, {"locations", afterMatch}},
                                  Dict{{"type", "novel"}, {"locations", afterMatch}}});
    });
    // Asks at another location first: the popup must stay away there and still be waiting for its
    // own.
    Player().ShowPopups(PopupLocation::Launch);
    RunSeconds(1);
    EXPECT_FALSE(IsTextShown("Well fought"));
    Player().ShowPopups(PopupLocation::PostMatch);
    ExpectText("Well fought");
    ExpectDocumentAsStored();
}

// The pause is judged by the minutes part of its length, from 6 on. 5.9 minutes has a part of 5
// and 63 minutes is one hour and 3, so neither reloads; exactly 6 does.
TEST_F(PlayerManagerTest, OnlyTheMinutesPartOfAPauseReloads) {
    for (const auto& [minutes, reloads] : {std::pair{5.9, false}, {63, false}, {6, true}}) {
        const Ref<PlayerManager> before = PlayerManager::inst;
        Scenes::NotifyPause(true);
        Time::AdvanceVirtualClock(minutes * 60);
        Scenes::NotifyPause(false);
        RunSeconds(2);
        // A reload replaces the manager, and the reference to the old one then tests as empty.
        EXPECT_EQ(!before, reloads) << minutes;
    }
}

TEST_F(PlayerManagerTest, ALinkedAccountComesBackByItsSecretAndARefusedSecretIsForgotten) {
    // Listens from the start, so the lines logged while linking and reloading are all in the story
    // when it is searched below.
    Log::MessageLogged().Add({this, [this](LogLevel, std::string_view line) { story.emplace_back(line); }});
    const std::string uid = Player().GetUID();
    const auto unexpected = [](std::string message) { FAIL() << message; };
    PlayerAuthManager::inst->GenerateLinkEmail("rowan@vault.example", false, {}, unexpected, {});
    AwaitCommands();
    // Takes the code from the mail that the backend has put in its outbox, as the player would
    // from the inbox.
    const std::string code = backend.Outbox().back().Code;
    PlayerAuthManager::inst->ConnectPCGId(code, [] { ApplicationManager::inst->ReloadGame(); }, unexpected);
    AwaitMenu();
    EXPECT_EQ(Player().GetUID(), uid);
    EXPECT_EQ(Player().GetPCGIdEmail(), "rowan@vault.example");
    // The token belongs in the secret store and must not end up among the ordinary preferences.
    EXPECT_FALSE(Preferences::HasKey("PCGT"));
    // The stored form is the token turned round by a few characters, so most of it reads the same.
    const std::string stored = Secrets::Get("PCGT");
    // Keeps the cut below meaningful: with more than 16 characters, at least 9 remain after
    // dropping 8, while a length under 8 would wrap round in the unsigned subtraction.
    ASSERT_GT(stored.size(), 16u);
    for (const std::string& secret : {code, stored.substr(0, stored.size() - 8)})
        EXPECT_THAT(story, testing::Each(testing::Not(HasSubstr(secret))));
    // The search above also passes on an empty story, so this shows that there were lines to
    // search.
    EXPECT_FALSE(story.empty());

    Secrets::Set("PCGT", "a token that was never issued");
    ApplicationManager::inst->ReloadGame();
    ExpectFailure(" Code Auth83.");
    // Forgetting the refused token matters for the next start, which would otherwise present it
    // again and be refused again.
    EXPECT_EQ(Secrets::Get("PCGT"), "");
}

TEST_F(PlayerManagerTest, ADeletedAccountSendsNothingMore) {
    const std::string uid = Player().GetUID();
    // Deletes the user once the mark is confirmed and then tries one more command. That command
    // and the one queued below would each add a word on completing, so an empty story shows that
    // neither did.
    Player().MarkUserForDeletion({this, [this] {
                                      PlayerManager::inst->DeleteUser();
                                      Send("after the sign-out", true);
                                  }});
    Send("queued", true);
    AwaitMenu();
    EXPECT_NE(Player().GetUID(), uid);
    EXPECT_TRUE(story.empty());
}

// The backend refuses every request of an account that it has deleted, so the player leaves its party, its
// custom match and its presence record first: a lobby of a deleted leader would stay open, with nobody to
// close it.
TEST_F(PlayerManagerTest, DeletingALinkedAccountThatLeadsLobbiesClosesThemAndTheRecordFirst) {
    const auto unexpected = [](std::string message) { FAIL() << message; };
    PlayerAuthManager::inst->GenerateLinkEmail("rowan@vault.example", false, {}, unexpected, {});
    AwaitCommands();
    PlayerAuthManager::inst->ConnectPCGId(
        backend.Outbox().back().Code, [] { ApplicationManager::inst->ReloadGame(); }, unexpected);
    AwaitMenu();
    ASSERT_TRUE(Player().IsLoggedInAsPCGId());
    PartyManager::inst->CreateParty({}, {}, {}, {});
    CustomMatchManager::inst->CreateCustomMatch({}, {}, {}, {}, {});
    RunSeconds(0.5);
    const std::string uid = Player().GetUID();
    const std::string partyInstance = std::string(ApplicationConstants::RealtimeDatabasePrefix) + "party-" +
                                      ApplicationConstants::Environment;
    const std::string party = "parties/" + PartyManager::inst->GetPartyId();
    const std::string lobbyId = CustomMatchManager::inst->GetCustomMatchId();
    const RealtimeRef lobby = Player()
                                  .GetShardingManager()
                                  ->GetRealtimeDBInstanceForCustomMatchGuid(lobbyId)
                                  .Child("matches")
                                  .Child(lobbyId);
    // Reads the node from the backend's store anew at each call, so the same helper serves before
    // and after the deletion.
    const auto stored = [&](const std::string& instance, const std::string& path) {
        Value node;
        backend.Transact([&](Store& db) { node = db.ReadNode(instance, path); });
        return node;
    };
    // These three must hold before the deletion. If a lobby or the status had never been written,
    // finding it gone afterwards would prove nothing.
    ASSERT_TRUE(stored(partyInstance, party).IsDict());
    ASSERT_TRUE(stored(lobby.Instance(), lobby.Path()).IsDict());
    ASSERT_NE(stored("vaultmarch-prod", "users/" + uid + "/status"), "");

    Player().MarkUserForDeletion({PlayerManager::inst, &PlayerManager::DeleteUser});
    AwaitMenu();
    RunSeconds(1);
    EXPECT_NE(Player().GetUID(), uid);
    EXPECT_FALSE(Player().IsLoggedInAsPCGId());
    EXPECT_TRUE(stored(partyInstance, party).IsAbsent()) << Json::Write(stored(partyInstance, party));
    EXPECT_TRUE(stored(lobby.Instance(), lobby.Path()).IsAbsent());
    // The lobbies are removed, but the presence status is emptied rather than removed, hence the
    // different check.
    EXPECT_EQ(stored("vaultmarch-prod", "users/" + uid + "/status"), "");
    backend.Transact([](Store& db) { EXPECT_FALSE(db.Accounts.FindByEmail("rowan@vault.example")); });
}

TEST_F(PlayerManagerTest, ADeviceThatFindsTheAccountTakenLeavesTheRecordAlone) {
    const std::string status = "users/" + Player().GetUID() + "/status";
    Scenes::NotifyPause(true);
    RunSeconds(1);
    backend.Transact([&](Store& db) {
        // A pause gives up this device's own status. Only then does the test write another
        // device's into the same place.
        EXPECT_EQ(db.ReadNode("vaultmarch-prod", status), "");
        db.WriteNode("vaultmarch-prod", status, "the other device");
    });
    Scenes::NotifyPause(false);
    ExpectFailure(Localization::Translate("Error_User_Already_Online"));
    // The second pause is the point of the test: having found the account taken, this device must
    // not clear the status as it did the first time, or the other device would seem to be offline.
    Scenes::NotifyPause(true);
    RunSeconds(1);
    backend.Transact(
        [&](Store& db) { EXPECT_EQ(db.ReadNode("vaultmarch-prod", status), "the other device"); });
}

TEST(ShardingManagerTest, AnIdKeepsItsShard) {
    // The exact numbers are pinned because the shard decides where an id's data lives. A changed
    // hash would look for existing parties and matches in other places.
    EXPECT_EQ(ShardingManager::ShardOf("abc", std::numeric_limits<int>::max()), 1099313834);
    EXPECT_EQ(ShardingManager::ShardOf("", std::numeric_limits<int>::max()), 371857150);
    // A count of zero gives shard 0 and must not lead to a division by zero.
    EXPECT_EQ(ShardingManager::ShardOf("abc", 0), 0);
    const ShardingManager shards({.functionShards = {{"four", 4}, {"two", 2}}}, "abc");
    // For "abc" the value pinned above leaves 2 when divided by 4 and 0 when divided by 2. Shard 0
    // goes by the bare name, so only "four" gets a suffix, and a function without a listed count
    // keeps its name too.
    EXPECT_EQ(shards.GetCommandShardedName("four"), "four_2");
    EXPECT_EQ(shards.GetCommandShardedName("two"), "two");
    EXPECT_EQ(shards.GetCommandShardedName("unlisted"), "unlisted");
}

// The backend lets clients name these instances and no others.
TEST(ShardingManagerTest, TheInstancesOfADocumentAreAllThatItsClientsPick) {
    // Three party shards give the bare name, "-1" and "-2"; two custom match shards give the bare
    // name and "-1". Zero other shards still leaves one instance, which makes six names in all.
    const ConfigResponse config{.partyShards = 3,
                                .rtdbPartyPostfix = "eu-",
                                .customMatchShards = 2,
                                .otherShards = 0,
                                .rtdbPostfix = "eu-"};
    const std::vector<std::string> names = ShardingManager::InstanceNames(config);
    EXPECT_THAT(names,
                testing::ElementsAre("vaultmarch-eu-prod", "vaultmarch-eu-party-prod",
                                     "vaultmarch-eu-party-prod-1", "vaultmarch-eu-party-prod-2",
                                     "vaultmarch-eu-custommatch-prod", "vaultmarch-eu-custommatch-prod-1"));
    std::set<std::string> picked;
    for (int index = 0; index < 200; ++index) {
        const std::string id = fmt::format("id{}", index);
        const ShardingManager shards(config, id);
        for (const RealtimeRef& instance :
             {shards.GetRealtimeDBInstance(), shards.GetRealtimeDBInstanceForPartyGuid(id),
              shards.GetRealtimeDBInstanceForCustomMatchGuid(id)})
            picked.insert(instance.Instance());
    }
    // Equality checks both directions: no client picks an instance outside the list, and each
    // listed one is really picked by some id. The ids are fixed, so the outcome is the same on
    // every run.
    EXPECT_EQ(picked, std::set<std::string>(names.begin(), names.end()));
}

}  // namespace
}  // namespace vm
