/*
 * Drives the guild chat of the running menu while a rival writes to the same room through the
 * backend. The fixture joins the rival's guild and opens the guild tab; a test then opens the chat
 * section, has the rival speak, and runs frames until the feed shows the lines, because a message
 * arrives some time after the call that posts it. Helpers read the visible cells, their text and
 * edges, and the unseen badge. The tests cover order, dropped lines, paging, hostile text, the
 * profanity filter, layout, pausing and the badge.
 */
#include "engine/scene/Scenes.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "game/economy/CurrencySO.h"
#include "game/foundation/EventManager.h"
#include "game/match/GameSettings.h"
#include "game/social/guilds/GuildChatDataProvider.h"
#include "game/social/guilds/GuildManager.h"
#include "game/social/guilds/chat/GuildChatCells.h"
#include "game/social/guilds/chat/GuildChatUIController.h"
#include "local/backend/Guilds.h"
#include "support/BootedTest.h"
#include "support/PlayerTest.h"

namespace vm {
namespace {

/// The guild chat of the real menu, for a player who has joined a rival's guild. The rival talks through the
/// backend, as another client would.
class GuildChatTest : public PlayerTest {
protected:
    GuildChatTest() {
        StartGame();
        EditPlayer([](const Dict& player) { player.SetAll({{"tierHighest", 4}, {"tierSeen", 4}}); });
        backend.Call(rival, "getUserInitData", {});
        backend.Transact([&](Store& db) {
            Wallet::Add(db.Player(rival), "Gems", 500);
            db.Player(rival).Set("nickname", "Rival");
        });
        const Dict options{{"name", "Talkers"},
                           {"description", ""},
                           {"badgeID", "art/guilds/Moon"},
                           {"visibility", "open"},
                           {"requirements", Dict{{"trophy", 0}}},
                           {"filters", Dict{{"location", "asia"}}}};
        guild = backend.Call(rival, "guilds-create", {{"options", options}}).GetString("id");
        Player().GetGuildManager()->JoinGuild(guild, {}, {});
        AwaitCommands();
        // Chat and member sections lie inside the guild page, so this click comes before the
        // section toggles that OpenChat and OpenMembers use.
        Scenes::Find("GuildTabButton")->GetComponent<Button>()->OnClick.Invoke();
        RunFrames(10);
    }

    // Returns once a cell is on screen. That happens even before anyone has spoken, so the feed
    // holds something other than chat lines, and tests count Lines() and not Cells().
    void OpenChat() {
        Scenes::Find("Tabs/Guild/Page/Sections/ChatTab")->GetComponent<Toggle>()->SetOn(true);
        RunUntil([] { return GuildChatUIController::currentController.Get() != nullptr; });
        RunUntil([] { return !Cells().empty(); });
    }
    // Takes the chat out of view, so that lines arriving from here on count as unseen.
    void OpenMembers() {
        Scenes::Find("Tabs/Guild/Page/Sections/MembersTab")->GetComponent<Toggle>()->SetOn(true);
        RunFrames(2);
    }
    // Returns when the backend has taken the line, which is before the client shows it; callers
    // wait on Lines() or Badge() afterwards.
    std::string Say(const std::string& line) {
        return backend.Call(rival, "guilds-postChat", {{"message", line}}).GetString("id");
    }
    /// The cells on screen, top to bottom.
    static std::vector<Ref<GuildBaseMessageCellUIController>> Cells() {
        std::vector<Ref<GuildBaseMessageCellUIController>> cells;
        const Ref<GuildChatUIController> chat = GuildChatUIController::currentController;
        // Before the chat has been opened there is no controller, and an empty list lets callers
        // poll.
        if (!chat) return cells;
        for (const Ref<GameObject>& cell : chat->ContentRoot->Children())
            if (cell->IsActiveSelf()) cells.push_back(cell->GetComponent<GuildBaseMessageCellUIController>());
        return cells;
    }
    static std::vector<std::string> Lines() {
        std::vector<std::string> lines;
        for (const auto& cell : Cells()) {
            // Notices, such as a promotion, are cells of another class: the cast gives null for
            // them and they are left out.
            if (const auto line =
                    Ref<GuildChatCellUIController>(dynamic_cast<GuildChatCellUIController*>(cell.Get())))
                lines.push_back(line->MessageText.at(0)->GetText());
        }
        return lines;
    }
    /// In the feed's content, where the cells stand one below the other.
    static float Top(GuildBaseMessageCellUIController& cell) {
        // Heights grow upwards, so a cell's top has the larger value, and the space between
        // neighbours is the upper one's bottom less the lower one's top.
        return cell.GetObject()->LocalPosition().y + cell.GetRectTransform().GetRect().Max.y;
    }
    static float Bottom(GuildBaseMessageCellUIController& cell) {
        return cell.GetObject()->LocalPosition().y + cell.GetRectTransform().GetRect().Min.y;
    }
    // Gives an empty string while the dot is hidden, whatever its label last held.
    static std::string Badge() {
        const Ref<GameObject> dot =
            Scenes::Find("Tabs/Guild/Page/Sections/ChatTab/Unseen", Search::IncludeInactive);
        return dot->IsActiveSelf() ? dot->Find("Count")->GetComponent<Label>()->GetText() : "";
    }
    static Ref<GuildChatDataProvider> Provider() {
        return Scenes::FindComponents<GuildChatDataProvider>(Search::IncludeInactive).at(0);
    }

    const std::string rival = "rival";
    std::string guild;
};

TEST_F(GuildChatTest, LinesArriveInOrderAsTheyWereWrittenAndOnesOwnSitOnTheRight) {
    OpenChat();
    for (const char* line : {"first", "second", "third"}) Say(line);
    RunUntil([] { return Lines().size() == 3; }, 5);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"first", "second", "third"}));
    bool posted = false;
    Player().GetGuildManager()->PostChat("mine",
                                         Unowned([&posted](std::string, std::int64_t) { posted = true; }));
    // The callback and the line on screen may come in either order, so both are awaited.
    RunUntil([&] { return posted && Lines().size() == 4; }, 5);
    const Ref<GameObject> last = Cells().back()->GetObject();
    EXPECT_EQ(Lines().back(), "mine");
    EXPECT_TRUE(last->Find("Left")->IsActiveSelf());  // One's own line is pushed to the right.
    EXPECT_FALSE(last->Find("Right")->IsActiveSelf());
    // A membership notice comes through the same room.
    backend.Call(rival, "guilds-promoteMember", {{"id", Player().GetUID()}});
    RunUntil([] { return Cells().back()->MessageType == "guild_promote"; }, 5);
    EXPECT_EQ(Cells().back()->GetObject()->Find("Message")->GetComponent<Label>()->GetText(),
              fmt::format("Rival made {} Officer.", Player().GetNickname()));
}

// Twelve lines go out in one burst, with no frame in between. Ten are taken, each with its
// callback; the other two end without a callback, a cell, a popup or a change of scene.
TEST_F(GuildChatTest, LinesSentFasterThanTheBackendTakesAreDroppedQuietly) {
    backend.Settings.AllowsDevelopmentCommands = false;
    OpenChat();
    const std::string scene = Scenes::ActiveName();
    int posted = 0;
    for (int line = 0; line < 12; ++line) {
        Player().GetGuildManager()->PostChat(fmt::format("quick {}", line),
                                             Unowned([&posted](std::string, std::int64_t) { ++posted; }));
    }
    AwaitCommands();
    // Leaves time for a late cell or an error popup to show before the counts are read.
    RunSeconds(1);
    EXPECT_EQ(posted, 10);
    EXPECT_EQ(Lines().size(), 10);
    // Neither a popup nor a reload.
    EXPECT_EQ(Scenes::ActiveName(), scene);
    EXPECT_FALSE(IsTextShown("Error"));
}

TEST_F(GuildChatTest, APageOnItsWaySurvivesTheListenersStartingAgain) {
    // Said before the chat is opened, so the feed has to fetch them as a page of history.
    for (const char* line : {"older one", "older two"}) Say(line);
    // OpenChat() would wait until cells are there; the bare toggle lets the events below fall
    // while the page is still loading.
    Scenes::Find("Tabs/Guild/Page/Sections/ChatTab")->GetComponent<Toggle>()->SetOn(true);
    // Each guild summary loaded elsewhere, as the roster's, starts the listeners again.
    for (int frame = 0; frame < 30; ++frame) {
        EventManager::TriggerEvent(GuildManager::Event_GuildDataLoaded);
        RunFrames(1);
    }
    RunUntil([] { return Lines().size() == 2; }, 5);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"older one", "older two"}));
    // A loading sign left on would mean that the page was shown but its request never counted as
    // finished.
    EXPECT_FALSE(Scenes::Find("Tabs/Guild/Page/Chat/Loading", Search::IncludeInactive)->IsActiveSelf());
}

TEST_F(GuildChatTest, HostileTextIsShownAsWrittenWithoutMarkupOrABrokenLayout) {
    OpenChat();
    // The order matters further down: the line at index 1 is the broken surrogate, and the third
    // from the end is the one of 280 letters, compared with the last for height.
    const std::vector<std::string> lines{
        "<b>bold</b> <color=#ff0000>red</color> <size=300>big",
        std::string("lone \xed\xa0\x80 surrogate"),
        std::string(2000, 'w').substr(0, 280),
        "\u202e\u05e9\u05dc\u05d5\u05dd \u0645\u0631\u062d\u0628\u0627",
        "Z\u0351\u036b\u0343\u036a\u0302\u036b\u033d\u034f\u0334\u0319\u0324\u031e\u0349\u035a\u032f\u031e",
    };
    for (const std::string& line : lines) Say(line);
    RunUntil([&] { return Lines().size() == lines.size(); }, 5);
    ASSERT_EQ(Lines().size(), lines.size());
    for (const auto& cell : Cells()) {
        if (cell->MessageType != "chat") continue;
        const Ref<Label> text = cell->GetObject()->Find("Message")->GetComponent<Label>();
        // Had a tag been taken as markup, it would be missing from the visible text and the two
        // would differ.
        EXPECT_EQ(text->VisibleText(), text->GetText()) << "markup was read in " << text->GetText();
        const float height = cell->GetRectTransform().Height();
        EXPECT_TRUE(std::isfinite(height) && height > 0 && height < 2000) << height;
    }
    // A surrogate is not valid in UTF-8, and each of its three bytes, ED A0 80, is shown as one
    // replacement character.
    EXPECT_EQ(Lines().at(1), "lone \uFFFD\uFFFD\uFFFD surrogate");
    // The longest line wraps into more lines, and a taller cell, than a short one.
    EXPECT_GT(Cells().at(Cells().size() - 3)->GetRectTransform().Height(),
              Cells().back()->GetRectTransform().Height());
    // The cells and the filter take the whole 2,000 characters too, unfiltered and filtered.
    const std::string longest(2000, 'x');
    // The last pass sets the filter to true, so it is on when the test ends.
    for (const bool isFiltered : {false, true}) {
        GameSettings::CHAT_PROFANITY_FILTER_ENABLED.Set(isFiltered);
        const Ref<GuildChatCellUIController> cell(
            dynamic_cast<GuildChatCellUIController*>(Cells().back().Get()));
        ASSERT_TRUE(cell);
        // Fills an existing cell directly, so the text reaches it without passing through the
        // backend. Under "i" goes the author and under "m" the message, here 2,000 letters
        // followed by three of the hostile lines.
        cell->Initialize("x", "chat", Dict{{"i", rival}, {"m", longest + lines[0] + lines[1] + lines[3]}}, 0,
                         Player().ServerTime(), false, 10, {});
        EXPECT_TRUE(std::isfinite(cell->GetHeight()));
    }
}

TEST_F(GuildChatTest, ControlDirectionAndZeroWidthCharactersAndPiledMarksStayInsideTheirCell) {
    OpenChat();
    Say("first");
    RunUntil([] { return Lines().size() == 1; }, 5);
    // One letter and 279 combining marks make 280 code points that stack on a single base, so the
    // text is long but only one character wide.
    std::string piled = "Z";
    for (int i = 0; i < 279; ++i) piled += "\u0351";
    // What an older backend stored, or another server delivers, comes to the cells unchanged.
    const std::string lines[] = {
        std::string("nul\0here", 8),      "\x1b[2Jwiped", "del\x7f", "\u202eevil", "\u2066isolated",
        "\u200b\u200c\u200d\u2060\ufeff", piled,
    };
    const Ref<GuildChatCellUIController> cell(dynamic_cast<GuildChatCellUIController*>(Cells().back().Get()));
    ASSERT_TRUE(cell);
    const Ref<Label> text = cell->GetObject()->Find("Message")->GetComponent<Label>();
    // Carries a rectangle from a transform's local space to the screen by scaling its offset from
    // the lower corner. If the transform spans 0 to 100 and its screen area 200 to 400, the scale
    // is 2 and a local 25 lands on 250. The transform's own size must not be zero.
    const auto inScreen = [](RectTransform& transform, const Rect& local) {
        const Rect own = transform.GetRect(), screen = transform.ScreenRect();
        const Vec2 scale = screen.Size() / own.Size();
        return Rect{screen.Min + (local.Min - own.Min) * scale, screen.Min + (local.Max - own.Min) * scale};
    };
    // The same cell is refilled in each pass. The first line was built with its length of 8, since
    // a plain literal would end at the nul and lose "here".
    for (const std::string& line : lines) {
        cell->Initialize("x", "chat", Dict{{"i", rival}, {"m", line}}, 0, Player().ServerTime(), false, 10,
                         {});
        // Layout has to settle before the text's bounds and the cell's area are measured.
        RunFrames(2);
        const float height = cell->GetHeight();
        EXPECT_TRUE(std::isfinite(height) && height > 0 && height < 200) << line;
        EXPECT_EQ(text->LineCount(), 1) << line;
        // The bounds are local to the label and the cell is another transform, so both are
        // compared on the screen. Opposite corners inside mean that the whole rectangle is inside.
        const Rect drawn = inScreen(text->GetRectTransform(), text->TextBounds());
        const Rect room = cell->GetRectTransform().ScreenRect();
        EXPECT_TRUE(room.Contains(drawn.Min) && room.Contains(drawn.Max)) << line;
    }
}

TEST_F(GuildChatTest, TheFilterFollowsItsSwitchAtTheNextRefresh) {
    const std::string rude = "bastard";
    OpenChat();
    Say("what an " + rude);
    RunUntil([] { return Lines().size() == 1; }, 5);
    // Seven letters, seven asterisks; the words around them stay.
    EXPECT_EQ(Lines().back(), "what an *******");
    GameSettings::CHAT_PROFANITY_FILTER_ENABLED.Set(false);
    // Asks the feed to draw its lines again, now with the switch off; the line itself is not sent
    // a second time.
    EventManager::TriggerEvent(GuildManager::Event_GuildChatRefresh);
    RunFrames(3);
    EXPECT_EQ(Lines().back(), "what an " + rude);
    GameSettings::CHAT_PROFANITY_FILTER_ENABLED.Set(true);
}

TEST_F(GuildChatTest, ThreeHundredMessagesPageBackFromTheTop) {
    for (int index = 0; index < 300; ++index) Say(fmt::format("line {:03}", index));
    // A fresh start finds them all in the room already.
    EditPlayer([](const Dict&) {});
    // The start has brought the menu back afresh, so the guild tab opened by the fixture must be
    // opened again.
    Scenes::Find("GuildTabButton")->GetComponent<Button>()->OnClick.Invoke();
    RunFrames(10);
    OpenChat();
    RunUntil([] { return Lines().size() >= 20; }, 5);
    EXPECT_LT(Lines().size(), 30u);  // One page, not the room.
    EXPECT_EQ(Lines().back(), "line 299");
    const Ref<ScrollView> scroll = GuildChatUIController::currentController->ContentScrollRect;
    // The bound keeps a feed that stops loading from looping forever. With pages of at least 20
    // lines, the 280 beyond the first page take at most 14 pulls, well under 40.
    for (int pull = 0; pull < 40 && Lines().size() < 300; ++pull) {
        scroll->SetVerticalNormalizedPosition(1);
        RunFrames(1);
        scroll->OnWheel(3);  // The wheel at the top pulls past it, as a finger does.
        // Gives the older page time to arrive, so that the next pull starts from the new top.
        RunSeconds(1.1);
    }
    ASSERT_EQ(Lines().size(), 300u);
    EXPECT_EQ(Lines().front(), "line 000");
    EXPECT_TRUE(std::ranges::is_sorted(Lines()));
}

TEST_F(GuildChatTest, APageOfOlderLinesIsLaidOutWithEachCellAsTallAsItsTextAndNoneOverlapping) {
    for (int index = 0; index < 40; ++index) {
        // Indexes 0, 6, 12 and so on to 36 are 150 letters long, which mixes tall cells among the
        // short ones.
        Say(index % 6 == 0 ? fmt::format("{} {}", index, std::string(150, 'w'))
                           : fmt::format("line {}", index));
        // Puts a promotion notice between the lines, so the spacing is also measured across cells
        // of different kinds.
        if (index == 5) backend.Call(rival, "guilds-promoteMember", {{"id", Player().GetUID()}});
    }
    OpenChat();
    RunUntil([] { return Lines().size() >= 20; }, 5);
    const Ref<ScrollView> scroll = GuildChatUIController::currentController->ContentScrollRect;
    for (int pull = 0; pull < 5 && Lines().size() < 40; ++pull) {
        scroll->SetVerticalNormalizedPosition(1);
        RunFrames(1);
        scroll->OnWheel(3);
        RunSeconds(1.1);
    }
    ASSERT_EQ(Lines().size(), 40u);
    // Empty until the first pair has been measured. That pair is compared with itself, and each
    // later one with the pair before it.
    std::optional<float> gap;
    for (std::size_t index = 0; index < Cells().size(); ++index) {
        GuildBaseMessageCellUIController& cell = *Cells()[index];
        // The height is checked for these two kinds only; a cell of another kind still takes part
        // in the spacing check below.
        if (cell.MessageType == "chat" || cell.MessageType == "guild_promote")
            EXPECT_FLOAT_EQ(cell.GetRectTransform().Height(), cell.GetHeight()) << index;
        if (index == 0) continue;
        // With an upper cell ending at -100 and the next starting at -110 the space is 10; a
        // negative result would mean an overlap.
        const float between = Bottom(*Cells()[index - 1]) - Top(cell);
        EXPECT_NEAR(between, gap.value_or(between), 0.01f) << index;
        gap = between;
    }
    // A single cell leaves the gap unset, and the -1 then fails the test instead of letting it
    // pass unmeasured.
    EXPECT_GE(gap.value_or(-1), 0);
}

TEST_F(GuildChatTest, WhatWasWrittenDuringAPauseAllArrivesOnResume) {
    OpenChat();
    Say("before");
    RunUntil([] { return Lines().size() == 1; }, 5);
    Scenes::NotifyPause(true);
    RunFrames(2);
    for (int index = 0; index < 5; ++index) Say(fmt::format("away {}", index));
    RunFrames(10);
    // Ten frames have gone by since the five lines were stored, and a paused client has shown none
    // of them.
    EXPECT_EQ(Lines().size(), 1u);
    Scenes::NotifyPause(false);
    RunUntil([] { return Lines().size() == 6; }, 5);
    // Comparing the whole list also rules out a line that came twice or out of order on resume.
    EXPECT_EQ(Lines(),
              (std::vector<std::string>{"before", "away 0", "away 1", "away 2", "away 3", "away 4"}));
}

TEST_F(GuildChatTest, TheBadgeCountsWhatIsUnseenAndClearsWhenTheNewestIsInView) {
    // Looking at the chat once marks what is already in the room as seen, so the badge counts from
    // zero when the members section takes its place.
    OpenChat();
    OpenMembers();
    for (int index = 0; index < 4; ++index) Say(fmt::format("unseen {}", index));
    RunUntil([] { return Badge() == "4"; }, 5);
    EXPECT_EQ(Badge(), "4");
    OpenChat();
    RunUntil([] { return Badge().empty(); }, 5);
    EXPECT_EQ(Badge(), "");
    // The badge clears on the client; the stored document must follow and name the provider's
    // newest message as the last one seen.
    RunUntil(
        [this] {
            return StoredPlayer(Player().GetUID())["guild"]["lastChatSeen"]["key"] ==
                   Value(Provider()->GetLatestKey());
        },
        5);
    // Lines that come while the feed is open at its newest are seen at once.
    Say("in view");
    // Waiting for an empty badge would succeed at once, as it is empty already. A fixed time gives
    // a wrong count the chance to appear.
    RunSeconds(3);
    EXPECT_EQ(Badge(), "");
}

}  // namespace
}  // namespace vm
