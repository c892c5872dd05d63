/*
 * Tests the local backend, partly through the client's online layer and partly on its own. The
 * fixture's backend serves the tests of mail codes, forced replies, remote values, links and new
 * players. The tests of storage open further backends on a folder of their own, close them and
 * open them again, or alter the database in between. Time is moved with the virtual clock, so
 * expiry needs no real waiting.
 */
#include <csignal>
#include <fstream>

#include <sys/resource.h>

#include "core/Codec.h"
#include "game/economy/RewardRowListSO.h"
#include "game/foundation/content/VaultmarchConfigRootSO.h"
#include "game/player/PlayerConfigSO.h"
#include "game/progression/CosmeticSO.h"
#include "local/backend/Commands.h"
#include "local/backend/Database.h"
#include "local/backend/Rewards.h"
#include "online/Functions.h"
#include "online/LocalNetwork.h"
#include "online/RemoteConfig.h"
#include "online/Sinks.h"
#include "support/OnlineTest.h"

namespace vm {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::HasSubstr;

class BackendTest : public OnlineTest {
protected:
    // Runs after the backends local to a test are gone, so no database is open in the folder by
    // then. A test that never made the folder is fine too: remove_all does nothing for a missing
    // path.
    ~BackendTest() override { fs::remove_all(folder); }

    // Throws Refusal when the book declines to send another code; otherwise the newest mail in the
    // outbox holds the code just made.
    std::string MailCode() {
        backend.Transact(
            [](Store& store) { Require(store.Accounts.MailCode("a@b.org", "login"), "Too many"); });
        return backend.Outbox().back().Code;
    }
    /// As a command would that throws when the code is wrong.
    bool Accepts(const std::string& code, const std::string& purpose = "login") {
        try {
            backend.Transact(
                [&](Store& store) { Require(store.Accounts.CheckCode("A@b.org", purpose, code), ""); });
            return true;
        } catch (const Refusal&) {
            return false;
        }
    }

    // The process id keeps test programs that run side by side apart. Tests within one process
    // share the name, which is why the folder is removed after each.
    fs::path folder = fs::temp_directory_path() / fmt::format("vaultmarch-backend-{}", getpid());
};

TEST_F(BackendTest, MailedCodesWorkOnceExpireAndAllowFewTries) {
    std::string code = MailCode();
    // A code is tied to its purpose, and trying it for the wrong one does not use it up: the login
    // after it still succeeds, once.
    EXPECT_FALSE(Accepts(code, "link"));
    EXPECT_TRUE(Accepts(code));
    EXPECT_FALSE(Accepts(code));

    code = MailCode();
    Time::AdvanceVirtualClock(AccountBook::kCodeSeconds + 1);
    EXPECT_FALSE(Accepts(code));

    // Each of these mails must go out, although two were sent earlier; those lie further back than
    // a code's lifetime and no longer count towards the limit.
    for (int count = 0; count < AccountBook::kMostCodes; ++count) code = MailCode();
    // Each wrong try leaves its transaction by an exception, yet the tries must still be counted,
    // since after kCodeTries of them even the right code is refused.
    for (int count = 0; count < AccountBook::kCodeTries; ++count) Accepts("wrong");
    EXPECT_FALSE(Accepts(code));
    EXPECT_THROW(MailCode(), Refusal);
}

TEST_F(BackendTest, SettingsAnswerInsteadOfTheCommand) {
    const std::string uid = SignIn();
    backend.Settings.NextReplies.Set("probeEcho", nullptr);
    EXPECT_THROW(Call("probeEcho"), OnlineError);
    // The settings are not reset between the steps, so the checks also fix which answer wins:
    // maintenance comes before the ban, and a needed update before both.
    backend.Settings.BannedPlayers.insert(uid);
    EXPECT_EQ(Call("probeEcho")["error"], "Player15");
    backend.Settings.MaintenanceMessage = "Back soon";
    EXPECT_EQ(Json::Parse(backend.Get("/startup.json").Body)["message"], "Back soon");
    backend.Settings.MinimumVersion = "1.10.0";
    // Versions are compared number by number: 1.9.5 is older than 1.10.0, though as text it would
    // sort after it. A missing last part counts as 0, so 1.10 is new enough and gets the
    // maintenance message.
    EXPECT_TRUE(Call("probeEcho", {{"appv", "1.9.5"}}).Contains("update"));
    EXPECT_EQ(Call("probeEcho", {{"appv", "1.10"}})["maintenance"], "Back soon");
}

TEST_F(BackendTest, ACallThatIsNeverAnsweredFails) {
    SignIn();
    network->Stall(1000);
    const Task<Value> call = Functions::Call("probeEcho", {});
    // The call has to end by itself within this wait; its failure is kept in the task and thrown
    // by Result().
    EXPECT_TRUE(RunUntil([&] { return call.IsCompleted(); }, 40));
    EXPECT_THROW(call.Result(), OnlineError);
}

TEST_F(BackendTest, RemoteValuesCountOnceActivatedAndAreCached) {
    SignIn();
    RemoteConfig::SetDefaults({{"A_ONE", 1}, {"A_TWO", 2.5}});
    backend.Settings.RemoteConfig = Dict{{"A_ONE", 7}, {"B", "x"}};
    Await(RemoteConfig::Fetch());
    // Fetching alone changes nothing for readers: the default of 1 stays until Activate() is
    // called.
    EXPECT_EQ(RemoteConfig::GetLong("A_ONE"), 1);

    backend.Settings.RemoteConfig.Set("A_ONE", 8);
    // The first fetch accepts an answer up to 100 s old and so keeps the cached 7, although the
    // server now has 8. An age of 0 forces a new request, which brings the 8.
    for (const auto& [maxAge, expected] : {std::pair(100.0, 7), std::pair(0.0, 8)}) {
        Await(RemoteConfig::Fetch(maxAge));
        RemoteConfig::Activate();
        EXPECT_EQ(RemoteConfig::GetLong("A_ONE"), expected);
    }
    // The server never names A_TWO, so its default still holds after activation, and the key is
    // listed beside the fetched one.
    EXPECT_EQ(RemoteConfig::GetDouble("A_TWO"), 2.5);
    EXPECT_THAT(RemoteConfig::KeysWithPrefix("A_"), ElementsAre("A_ONE", "A_TWO"));
}

TEST_F(BackendTest, AShortLinkStandsForItsDeepLinkAndWaitsForItsListener) {
    SignIn();
    // The space, the ampersand and the percent code would each be altered by a missing or doubled
    // round of escaping; the link has to come back character for character.
    const std::string deepLink = "https://vaultmarch.example/invite?code=A B&x=%41";
    const std::string shortLink = Await(DynamicLinks::GetShortLink("https://go.example", deepLink));
    EXPECT_TRUE(shortLink.starts_with("https://go.example/s/")) << shortLink;
    // The return value tells whether the link has the form of a short link, not whether it leads
    // anywhere: the plain deep link gives false and the unknown short one true.
    EXPECT_FALSE(DynamicLinks::Open(deepLink));
    EXPECT_TRUE(DynamicLinks::Open(shortLink));
    EXPECT_TRUE(DynamicLinks::Open("https://go.example/s/unknown"));
    // These frames pass without a listener, so the opened link must be held until one is added.
    // The unknown link delivers nothing, which leaves a single entry.
    RunFrames(5);
    std::vector<std::string> received;
    DynamicLinks::AddListener({this, [&](const std::string& link) { received.push_back(link); }});
    RunFrames(2);
    EXPECT_THAT(received, ElementsAre(deepLink));
}

TEST_F(BackendTest, ANewPlayerHasEverythingThatTheClientReads) {
    SignIn();
    const Dict user = Call("getUserInitData")["user"].AsDict();
    for (const char* key : {"tier",
                            "tierHighest",
                            "tierSeen",
                            "trophies",
                            "trophiesHighest",
                            "currencies",
                            "currentWeapon",
                            "currentOutfit",
                            "currentEmotes",
                            "cosmetics",
                            "timedCosmetics",
                            "level",
                            "xp",
                            "talents",
                            "weapons",
                            "rewardLists",
                            "shop",
                            "nickname",
                            "mmt",
                            "recentUids",
                            "suggestUids",
                            "ct",
                            "r",
                            "w",
                            "tms"})
        EXPECT_TRUE(user.Contains(key)) << key;
    EXPECT_TRUE(user["schedule"]["events"].IsList());
    EXPECT_TRUE(user.GetString("nickname").starts_with("Player"));

    const Dict weapon = user["weapons"][user.GetString("currentWeapon")].AsDict();
    EXPECT_GE(weapon.GetInt("cards"), 1);
    const Dict loadout = user["talentLoadouts"][weapon.GetString("talents")].AsDict();
    // A new player's loadout already has as many slots as the last level grants, so the client can
    // index any slot from the start.
    const LevelTalents slots = ContentRoot().player->talentSlotsByLevel.back();
    EXPECT_EQ(loadout.GetList("offense").Count(), slots.offense);
    EXPECT_EQ(loadout.GetList("defense").Count(), slots.defense);

    const Dict owned = user.GetDict("cosmetics");
    for (const char* category : CosmeticSO::Categories) EXPECT_TRUE(owned[category].IsList()) << category;
    const List emotes = user.GetList("currentEmotes");
    EXPECT_FALSE(emotes.IsEmpty());
    // What is equipped must also be owned, so the two lists cannot drift apart in a new account.
    for (const Value& emote : emotes) EXPECT_TRUE(owned.GetList("Emote").Contains(emote)) << emote.ToString();
    for (const auto& road : ContentRoot().rewardRows)
        EXPECT_TRUE(user["rewardLists"][road->Name()].IsDict()) << road->Name();
}

TEST_F(BackendTest, AFolderHasOneUserNoPlainTokensAndAKnownSchema) {
    std::string token;
    {
        Backend first(folder, 1);
        first.Transact(
            [&](Store& store) { token = store.Accounts.IssueToken("someone", TokenKind::Session); });
        // The folder is locked even against a second backend in the same process. The construction
        // is wrapped in a lambda because it is the constructor that throws.
        EXPECT_THAT([&] { Backend second(folder, 1); },
                    testing::ThrowsMessage<Error>(HasSubstr("Another process is using")));
    }
    // Read after the first backend has closed, when SQLite has moved its write-ahead log into the
    // main file. Finding "someone" proves that the record is there, without which the absence of
    // the token would mean nothing.
    std::ifstream file(folder / "backend.sqlite");
    const std::string bytes(std::istreambuf_iterator<char>(file), {});
    EXPECT_TRUE(bytes.find("someone") != bytes.npos && bytes.find(token) == bytes.npos);

    // The temporary database closes at the end of this statement, before the backend opens the
    // file and meets a schema number higher than it knows.
    Database(folder / "backend.sqlite").Run("PRAGMA user_version = 99");
    EXPECT_THAT([&] { Backend later(folder, 1); }, testing::ThrowsMessage<Error>(HasSubstr("newer version")));
}

TEST_F(BackendTest, ADatabaseFromBeforeAnIndexGetsItWhenItOpens) {
    {
        Backend first(folder, 1);
        first.Transact(
            [](Store& db) { db.Player("someone").SetAll({{"nickname", "Someone"}, {"trophies", 50}}); });
    }
    {
        Database older(folder / "backend.sqlite");
        // Emptying both tables leaves the documents in place but takes away the index and the note
        // of what is indexed, so opening has to build it again from the documents.
        older.Run("DELETE FROM document_fields");
        older.Run("DELETE FROM indexed_fields");
    }
    Backend later(folder, 1);
    // Behind the 19 bots that make up the numbers, who hold 640 trophies down to 82.
    EXPECT_EQ(later.Call("someone", "getSeasonLeaderboard", {}).GetInt("rank", -1), 19);
}

TEST_F(BackendTest, AFullDiskFailsTheCommandAndLosesNothing) {
    Backend onDisk(folder, 1);
    // A first deposit creates the log file whose size is needed below, and gives a balance of 5
    // that must survive.
    onDisk.Call("someone", "probeDeposit", {{"amount", 5}});

    rlimit usual{};
    getrlimit(RLIMIT_FSIZE, &usual);
    // The limit is the log's present size, so the next write that would extend it fails as on a
    // full disk. The hard limit is kept, as an ordinary process could not raise it again
    // afterwards.
    const rlimit full{file_size(folder / "backend.sqlite-wal"), usual.rlim_max};
    // By default this signal ends the process; when it is ignored, the write returns an error that
    // the backend can handle.
    const auto handler = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &full);
    const Dict reply = onDisk.Call("someone", "probeDeposit", {{"amount", 1}});
    // The limit applies to the whole process, so it is lifted right after the one call and before
    // the checks, whose output may itself go to a file.
    setrlimit(RLIMIT_FSIZE, &usual);
    std::signal(SIGXFSZ, handler);

    EXPECT_TRUE(reply.Contains("error"));
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("probeDeposit")));
    // 5 + 2 = 7 in both places: the failed deposit of 1 left no trace in either, and the backend
    // goes on working without being reopened.
    EXPECT_EQ(onDisk.Call("someone", "probeDeposit", {{"amount", 2}}), (Dict{{"player", 7}, {"ledger", 7}}));
}

}  // namespace
}  // namespace vm
