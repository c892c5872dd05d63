/*
 * Plays the guild chat through backend calls made in the name of several players, then checks each
 * reply against what the store holds. The fixture founds a guild and lets a second player in; the
 * tests post, mark, report or kick there and read the room back in a new transaction. The room
 * lies on chat shard 0 under a path made from the guild's id, and a message is looked up by its
 * type, the latest one winning. Waiting is done by moving a virtual clock. Counts and keys depend
 * on the calls made before them, so the order of steps within a test matters.
 */
#include "core/Time.h"
#include "game/match/connection/ShardingManager.h"
#include "local/backend/AccessRules.h"
#include "local/backend/Commands.h"
#include "local/backend/GuildChat.h"
#include "local/backend/Guilds.h"
#include "local/backend/PlayerAccess.h"
#include "support/OnlineTest.h"

namespace vm {
namespace {

/// Ana leads a private guild that Bo is in; Cy is in no guild.
class GuildChatCommandsTest : public OnlineTest {
protected:
    GuildChatCommandsTest() {
        // The player's data is set up by getUserInitData before the store is written to directly.
        // The gems have to be there before Ana founds the guild, since founding is paid in gems.
        for (const std::string& uid : {ana, bo, cy}) {
            backend.Call(uid, "getUserInitData", {});
            backend.Transact([&](Store& db) {
                db.Player(uid).SetAll(
                    {{"trophies", 500}, {"nickname", uid}, {"currencies", Dict{{"Gems", 250}}}});
            });
        }
        guild = backend
                    .Call(ana, "guilds-create",
                          {{"options", Dict{{"name", "Chatterers"},
                                            {"description", ""},
                                            {"badgeID", "art/guilds/Star"},
                                            {"visibility", "private"},
                                            {"requirements", Dict{{"trophy", 0}}},
                                            {"filters", Dict{{"location", "europe"}}}}}})
                    .GetString("id");
        // The request puts a guild_join_request message into the room, and the key of that message
        // is what Ana's answer must name. With the two calls swapped, KeyOf would find nothing and
        // return an empty key.
        backend.Call(bo, "guilds-requestJoin", {{"guildID", guild}});
        backend.Call(ana, "guilds-respondJoinRequest",
                     {{"messageID", KeyOf("guild_join_request")}, {"accept", true}});
    }

    std::string RoomPath() const { return "chatrooms/" + guild + "/ms"; }
    Dict Room() {
        // The clone is a copy of the caller's own, to be used after the transaction has ended.
        // Each call reads the room anew, so a result shows only the posts made before it.
        Dict room;
        backend.Transact([&](Store& db) {
            room = db.ReadChildren(ShardingManager::ChatInstanceName(0), RoomPath(), {}).Clone();
        });
        return room;
    }
    /// The key of the latest message of a type; empty for none.
    std::string KeyOf(const std::string& type) {
        // Every match overwrites the one before it. The result is the latest message only because
        // the room is walked in key order, oldest first.
        std::string found;
        for (const auto& [key, message] : Room())
            if (message["t"] == Value(type)) found = key;
        return found;
    }
    std::vector<std::string> Types() {
        std::vector<std::string> types;
        for (const auto& [key, message] : Room()) types.push_back(message["t"].AsString());
        return types;
    }
    // Looks at validation_errors alone: the first key there names the refusal, and an empty string
    // means that the reply holds no such refusal.
    std::string RefusalOf(const Dict& reply) {
        return reply["validation_errors"].IsDict() ? reply.GetDict("validation_errors").Keys().at(0) : "";
    }
    // The form in which guilds-markChatSeen names a room. Shard and key must agree with the
    // instance and the path that Room reads.
    Dict RoomId() const { return {{"shard", 0}, {"key", guild}}; }

    // Initialised in place and therefore ready when the constructor body uses them; guild is
    // filled in only there.
    const std::string ana = "ana", bo = "bo", cy = "cy";
    std::string guild;
};

TEST_F(GuildChatCommandsTest, TheRoomTellsItsHistoryInKeysOfOneWidthThatOnlyGrow) {
    // The founding seeds the room; the answered request leaves it for its answer.
    EXPECT_EQ(Types(), (std::vector<std::string>{"guild_join", "guild_join_request_response"}));
    for (int index = 0; index < 30; ++index)
        backend.Call(bo, "guilds-postChat", {{"message", fmt::format("line {}", index)}});
    // Each of these three commands leaves one notice in the room. The promotion takes Bo from
    // member to officer, which is the rank checked below.
    backend.Call(ana, "guilds-promoteMember", {{"id", bo}});
    backend.Call(ana, "guilds-demoteMember", {{"id", bo}});
    backend.Call(ana, "guilds-kickMember", {{"id", bo}, {"reason", ""}});
    // An empty string sorts before every key, so the first comparison holds. As all keys have one
    // width, comparing them as text gives the same order as comparing their numbers.
    std::string previous;
    for (const auto& [key, message] : Room()) {
        EXPECT_EQ(key.size(), GuildChat::kKeyWidth);
        EXPECT_GT(key, previous);
        EXPECT_TRUE(message["ts"].IsInteger());
        previous = key;
    }
    // 2 messages from the setup, 30 lines and 3 notices make 35.
    EXPECT_EQ(Room().Count(), 35);
    const Dict promoted = Room().GetDict(KeyOf("guild_promote")).GetDict("d");
    EXPECT_EQ(promoted["rank"], Value("officer"));
    EXPECT_EQ(promoted["promoterID"], Value(ana));
    EXPECT_EQ(Room().GetDict(KeyOf("guild_kick"))["d"]["kickedID"], Value(bo));
    // The last one out closes the room with the guild.
    backend.Call(ana, "guilds-leave", {});
    // Bo was kicked above, so Ana was the last member.
    EXPECT_TRUE(Room().IsEmpty());
}

TEST_F(GuildChatCommandsTest, OnlyAMemberPostsAndOnlyWhatALineOrAnEmoteMayHold) {
    // An empty refusal stands for a post that is accepted. Lengths 281 and 280 lie on the two
    // sides of the limit. The accepted posts come last, and the checks after the loop rely on
    // their order.
    const struct {
        std::string uid;
        Dict request;
        std::string refusal;
    } cases[]{
        {cy, {{"message", "hello"}}, "not_in_guild"},
        {bo, {{"message", ""}}, "invalid_message"},
        {bo, {{"message", "   "}}, "invalid_message"},
        {bo, {{"message", std::string(281, 'a')}}, "invalid_message"},
        {bo, {{"message", 12}}, "invalid_message"},
        {bo, {{"emote", "Emote_Party"}}, "invalid_emote"},  // Not among the starting emotes.
        {bo, {{"emote", "Sword_Neutral"}}, "invalid_emote"},
        {bo, {{"message", std::string(280, 'a')}}, ""},
        {bo, {{"message", "<b>bold</b> \u202eevil"}}, ""},
        {bo, {{"emote", "Emote_Smile"}}, ""},
    };
    for (const auto& [uid, request, refusal] : cases) {
        const std::size_t before = Room().Count();
        const Dict reply = backend.Call(uid, "guilds-postChat", request);
        EXPECT_EQ(RefusalOf(reply), refusal) << Value(request).ToString();
        // A refused post leaves the room as it was, and an accepted one adds exactly one message,
        // whose key comes back as the id.
        EXPECT_EQ(Room().Count(), before + (refusal.empty() ? 1 : 0)) << Value(request).ToString();
        if (refusal.empty()) EXPECT_EQ(reply.GetString("id"), Room().Keys().back());
    }
    // The message posted last is an emote, so the latest of type chat is the line with the tags.
    // Its U+202E has been taken out and the tags are still there.
    const Dict line = Room().GetDict(KeyOf("chat")).GetDict("d");
    EXPECT_EQ(line["m"], Value("<b>bold</b> evil"));  // Kept as written; the reader shows it plain.
    EXPECT_EQ(line["i"], Value(bo));
    EXPECT_EQ(Room().GetDict(KeyOf("emote"))["d"]["s"], Value("Emote_Smile"));
    // Broken UTF-8 is mended before it is stored.
    backend.Call(bo, "guilds-postChat", {{"message", std::string("a\xed\xa0\x80z")}});
    // The bytes ED A0 80 would encode a surrogate, which UTF-8 forbids. Each of the three turns
    // into a U+FFFD of its own, so five characters are stored.
    EXPECT_EQ(Room().GetDict(KeyOf("chat"))["d"]["m"], Value("a\uFFFD\uFFFD\uFFFDz"));
}

TEST_F(GuildChatCommandsTest, AMemberPostsTenAtOnceAndThenOneEveryTwoSeconds) {
    // Must be off before the first post. The other tests leave this setting alone and post far
    // more than ten lines in a row without being held back.
    backend.Settings.AllowsDevelopmentCommands = false;
    const auto post = [&](const std::string& uid, const std::string& line) {
        return RefusalOf(backend.Call(uid, "guilds-postChat", {{"message", line}}));
    };
    // The clock is not moved between these posts, so they use up the whole allowance of ten and
    // the eleventh is refused.
    for (int line = 0; line < 10; ++line) EXPECT_EQ(post(bo, "hi"), "") << line;
    EXPECT_EQ(post(bo, "hi"), "chat_too_fast");
    EXPECT_EQ(post(ana, "hi"), "") << "Another member is not held back";
    // Two seconds earn exactly one post: the first goes through and the next is refused again.
    Time::AdvanceVirtualClock(2);
    EXPECT_EQ(post(bo, "hi"), "");
    EXPECT_EQ(post(bo, "hi"), "chat_too_fast");
    // A line refused for itself spends nothing.
    Time::AdvanceVirtualClock(2);
    EXPECT_EQ(post(bo, ""), "invalid_message");
    EXPECT_EQ(post(bo, "hi"), "");
    // A long rest gives ten again, and no more.
    Time::AdvanceVirtualClock(3600);
    // 3,600 seconds at one post every two would earn 1,800, but the allowance is capped at ten.
    for (int line = 0; line < 10; ++line) EXPECT_EQ(post(bo, "hi"), "") << line;
    EXPECT_EQ(post(bo, "hi"), "chat_too_fast");
    // Bo's first ten, Ana's one, one after each of the two short waits, and ten after the long one
    // make 23. None of the refused lines was stored.
    EXPECT_EQ(std::ranges::count(Types(), "chat"), 10 + 1 + 1 + 1 + 10);
}

TEST_F(GuildChatCommandsTest, ARoomKeepsItsNewestFiveHundredMessagesHoweverItWasFilled) {
    // Starts with the keys of the setup's messages, because they count towards the window like any
    // line.
    std::vector<std::string> posted = Room().Keys();
    for (int line = 0; line < 520; ++line)
        posted.push_back(
            backend.Call(bo, "guilds-postChat", {{"message", fmt::format("line {}", line)}}).GetString("id"));
    EXPECT_EQ(Room().Keys(), std::vector(posted.end() - 500, posted.end()));
    EXPECT_EQ(Room().GetDict(posted.back())["d"]["m"], Value("line 519"));

    // A room that was kept whole before rooms had a window loses all that lies beyond it at the next post.
    backend.Transact([&](Store& db) {
        // Written straight to the store and not through guilds-postChat, so nothing is trimmed
        // while the room fills up.
        Dict lines;
        for (int line = 0; line < 3'000; ++line)
            lines.Set(fmt::format("{:016}", line + 1),
                      Dict{{"t", "chat"}, {"ts", 0}, {"d", Dict{{"m", "old"}}}});
        db.WriteNode(ShardingManager::ChatInstanceName(0), RoomPath(), lines);
    });
    const std::string key = backend.Call(ana, "guilds-postChat", {{"message", "new"}}).GetString("id");
    // The 3,000 old lines and the new one make 3,001. One post therefore has to drop 2,501 at
    // once, which leaves key 2,502 as the oldest.
    EXPECT_EQ(Room().Count(), 500);
    EXPECT_EQ(Room().Keys().front(), fmt::format("{:016}", 2'502));
    EXPECT_EQ(Room().Keys().back(), key);
}

TEST_F(GuildChatCommandsTest, AMembersWatchForRemovedLinesReadsNoKeyWhenALineIsPostedAndTheOldestTrimmed) {
    // The signed-in player has to join the guild, since only members may read the room that is
    // watched below.
    const std::string me = SignIn();
    backend.Call(me, "guilds-requestJoin", {{"guildID", guild}});
    backend.Call(ana, "guilds-respondJoinRequest",
                 {{"messageID", KeyOf("guild_join_request")}, {"accept", true}});
    backend.Transact([&](Store& db) {
        // Exactly 500 lines fill the window, so each later post also trims one: the first removes
        // key 1 and the second key 2.
        Dict lines;
        for (int line = 0; line < 500; ++line)
            lines.Set(fmt::format("{:016}", line + 1),
                      Dict{{"t", "chat"}, {"ts", 0}, {"d", Dict{{"m", "old"}}}});
        db.WriteNode(ShardingManager::ChatInstanceName(0), RoomPath(), lines);
    });
    // Gives the cost of one post as the difference of the backend's step counter before and after
    // it.
    const auto stepsOfPost = [&] {
        const std::int64_t before = backend.StepsTaken();
        backend.Call(bo, "guilds-postChat", {{"message", "hi"}});
        return backend.StepsTaken() - before;
    };
    // Measured before the watch exists, as the base for comparison. This post already trims key 1.
    const std::int64_t unwatched = stepsOfPost();

    struct Ears : Object {
        std::vector<std::string> Keys;
    };
    const Ptr<Ears> ears = New<Ears>();
    // Declared after ears and so destroyed before it, which keeps the raw pointer in the callback
    // valid for as long as the watch lasts.
    const Subscription removed =
        RealtimeRef(ShardingManager::ChatInstanceName(0))
            .Child(RoomPath())
            .OnChildRemoved({ears.Get(), [ears = ears.Get()](const RealtimeEvent& event) {
                                 ears->Keys.push_back(event.Key);
                             }});
    // Lets the watch settle over a few frames before the second post is measured.
    for (int frame = 0; frame < 10; ++frame) Step();
    const std::int64_t watched = stepsOfPost();
    // The watch checks that the reader is still a member; reading the room's keys again took some 20 steps
    // a line.
    EXPECT_LE(watched, unwatched + 100);
    // The event arrives while frames run. Only key 2 may be reported, as key 1 was gone before the
    // watch began.
    ASSERT_TRUE(RunUntil([&] { return !ears->Keys.empty(); }));
    EXPECT_EQ(ears->Keys, std::vector<std::string>{fmt::format("{:016}", 2)});
}

TEST_F(GuildChatCommandsTest, ControlAndDirectionCharactersAreTakenOutAndALineOfNothingVisibleIsRefused) {
    // One letter and 279 combining marks make 280 characters but 559 bytes. The line is accepted
    // whole, so the limit counts characters and not bytes.
    const std::string marks = [] {
        std::string text = "Z";
        for (int i = 0; i < 279; ++i) text += "\u0351";
        return text;
    }();
    // Stored is empty where the line must be refused. The first text gives its length of 8,
    // because the literal would otherwise end at the NUL. The zero-width joiner is refused when
    // nothing visible comes with it, yet kept inside the family emoji, which would fall apart
    // without it.
    const struct {
        std::string Sent;
        std::optional<std::string> Stored;
    } cases[]{
        {std::string("nul\0here", 8), "nulhere"},
        {"\x1b[2Jwiped", "[2Jwiped"},
        {"del\x7f", "del"},
        {"\u202eevil\u202c", "evil"},
        {"\u2066isolated\u2069 \u2067too\u2069", "isolated too"},
        {"\u200b\u200c\u200d\u2060\ufeff", std::nullopt},
        {"\u200b \u00a0\t\u202e", std::nullopt},
        {"\x01\x02", std::nullopt},
        {"\U0001F468\u200d\U0001F469\u200d\U0001F467 family",
         "\U0001F468\u200d\U0001F469\u200d\U0001F467 family"},
        {marks, marks},
    };
    for (const auto& [sent, stored] : cases) {
        const std::size_t before = Room().Count();
        const Dict reply = backend.Call(bo, "guilds-postChat", {{"message", sent}});
        EXPECT_EQ(RefusalOf(reply), stored ? "" : "invalid_message") << sent;
        // Stops the test on a mismatch, since KeyOf below would then pick up the line of an
        // earlier case.
        ASSERT_EQ(Room().Count(), before + (stored ? 1 : 0)) << sent;
        if (stored) EXPECT_EQ(Room().GetDict(KeyOf("chat"))["d"]["m"], Value(*stored)) << sent;
    }
}

TEST_F(GuildChatCommandsTest, TheSeenMarkOnlyMovesForwardInTheMembersOwnRoom) {
    const std::string first = backend.Call(bo, "guilds-postChat", {{"message", "one"}}).GetString("id");
    const std::string second = backend.Call(bo, "guilds-postChat", {{"message", "two"}}).GetString("id");
    // Returns the refusal's key, or an empty string when the mark is accepted.
    const auto mark = [&](const std::string& uid, const Dict& room, const std::string& key) {
        return RefusalOf(
            backend.Call(uid, "guilds-markChatSeen", {{"chatRoomID", room}, {"key", key}, {"ts", 0}}));
    };
    const auto seen = [&] { return StoredPlayer(ana)["guild"]["lastChatSeen"]["key"]; };
    EXPECT_EQ(mark(ana, RoomId(), second), "");
    EXPECT_EQ(StoredPlayer(ana)["guild"]["lastChatSeen"]["chatRoomID"], Value(RoomId()));
    // Marking an older message is not refused; the call succeeds and the mark stays on the later
    // one.
    EXPECT_EQ(mark(ana, RoomId(), first), "");
    EXPECT_EQ(seen(), Value(second));
    // Another guild's key and another shard are each refused, even though the message key itself
    // exists in Ana's room.
    EXPECT_EQ(mark(ana, Dict{{"shard", 0}, {"key", "another"}}, second), "invalid_room");
    EXPECT_EQ(mark(ana, Dict{{"shard", 1}, {"key", guild}}, second), "invalid_room");
    EXPECT_EQ(mark(ana, RoomId(), "9999999999999999"), "invalid_message");
    EXPECT_EQ(mark(cy, RoomId(), second), "not_in_guild");
    EXPECT_EQ(seen(), Value(second));
}

TEST_F(GuildChatCommandsTest, AReportStandsOnlyForAnothersLineOrEmote) {
    const std::string line = backend.Call(bo, "guilds-postChat", {{"message", "rude"}}).GetString("id");
    const std::string emote = backend.Call(bo, "guilds-postChat", {{"emote", "Emote_Cry"}}).GetString("id");
    // The founding's notice, which is neither a line nor an emote and so cannot be reported.
    const std::string notice = KeyOf("guild_join");
    const struct {
        std::string reporter, reportee, message;
        bool resolved;
    } cases[]{
        {ana, bo, line, true},   {ana, bo, emote, true}, {ana, ana, notice, false},
        {ana, ana, line, false}, {bo, bo, line, false},  {ana, bo, "0000000000000001", false},
        {ana, bo, "", false},
    };
    for (const auto& [reporter, reportee, message, resolved] : cases) {
        // A member's report that does not stand is answered with resolved set to false, whereas a
        // player outside the guild gets a validation error.
        const Dict reply =
            backend.Call(reporter, "guilds-reportChat", {{"id", reportee}, {"messageId", message}});
        EXPECT_EQ(reply["resolved"], Value(resolved)) << reporter << " " << reportee << " " << message;
    }
    EXPECT_EQ(backend.Call(cy, "guilds-reportChat",
                           {{"id", bo}, {"messageId", line}})["validation_errors"]["not_in_guild"],
              Value(true));
    std::size_t reports = 0;
    backend.Transact([&](Store& db) { reports = db.All("guild_chat_reports").size(); });
    // One for the line and one for the emote; the reports that did not stand stored nothing.
    EXPECT_EQ(reports, 2u);
}

TEST_F(GuildChatCommandsTest, OnlyMembersReadTheRoomAndNoClientWritesIt) {
    const std::string instance = ShardingManager::ChatInstanceName(0);
    backend.Transact([&](Store& db) {
        EXPECT_NO_THROW(PlayerAccess(db, ana).RequireReadable(instance, RoomPath()));
        EXPECT_NO_THROW(PlayerAccess(db, bo).RequireReadable(instance, RoomPath()));
        EXPECT_THROW(PlayerAccess(db, cy).RequireReadable(instance, RoomPath()), Refusal);
        // Even the leader may not write to the room directly.
        EXPECT_THROW(PlayerAccess(db, ana).WriteNodes(instance, {{RoomPath() + "/1", Dict{{"t", "chat"}}}}),
                     Refusal);
    });
    backend.Call(ana, "guilds-kickMember", {{"id", bo}, {"reason", ""}});
    backend.Transact([&](Store& db) {
        // The right to read follows membership as it is now, so it ends with the kick.
        EXPECT_THROW(PlayerAccess(db, bo).RequireReadable(instance, RoomPath()), Refusal);
    });
}

TEST_F(GuildChatCommandsTest, EveryGuildOfTheBotsHasARoomToRead) {
    backend.Call(cy, "guilds-find", {{"nameOrID", ""}, {"requirements", Dict()}, {"filters", Dict()}});
    backend.Transact([&](Store& db) {
        // Goes through every stored guild, so Ana's own is checked along with those of the bots.
        for (const DocumentSnapshot& each : db.All(Guilds::kGuilds)) {
            const Dict messages =
                db.ReadChildren(ShardingManager::ChatInstanceName(0), "chatrooms/" + each.Id + "/ms", {});
            EXPECT_FALSE(messages.IsEmpty()) << each.Data.GetString("name");
        }
    });
}

}  // namespace
}  // namespace vm
