/*
 * Takes the client through its real boot to the main menu, and changes the player behind its back
 * in the backend's store. Each such change is followed by a reload and another wait for the menu.
 */
#include "support/PlayerTest.h"

#include "game/economy/CurrencySO.h"
#include "game/foundation/ApplicationManager.h"
#include "game/social/guilds/GuildManager.h"
#include "local/backend/Store.h"

namespace vm {

PlayerTest::PlayerTest() {
    backend.Settings.Switches.Set("pastTutorial", true);
}

void PlayerTest::StartGame() {
    Scenes::LoadAsync("Boot");
    AwaitMenu();
}

void PlayerTest::AwaitMenu() {
    // Both scenes are awaited in turn: on a reload "Main" may still be active, and waiting for it
    // alone could end at once.
    for (const char* scene : {SceneNames::kLoad, SceneNames::kMain}) {
        if (!RunUntil([&] { return Scenes::ActiveName() == scene; })) throw Error("{} did not load", scene);
    }
    RunFrames(5);
    AwaitCommands();
    // Drops the warnings logged so far, so a test sees only its own.
    TakeWarnings();
}

void PlayerTest::EditPlayer(const std::function<void(const Dict&)>& edit) {
    backend.Transact([&](Store& db) { edit(db.Player(Player().GetUID())); });
    ApplicationManager::inst->ReloadGame();
    AwaitMenu();
}

void PlayerTest::AwaitCommands() {
    EXPECT_TRUE(RunUntil([] { return !Player().AreCommandsPending(); }));
}

void PlayerTest::JoinNewGuild(const std::string& name) {
    // Reloads the client, so it comes before the guild is made and joined.
    EditPlayer([](const Dict& player) { player.SetAll({{"tierHighest", 4}, {"tierSeen", 4}}); });
    const std::string founder = "guild-founder";
    backend.Call(founder, "getUserInitData", {});
    // The founder acts on the backend directly, and gets the Gems before the create call.
    backend.Transact([&](Store& db) { Wallet::Add(db.Player(founder), "Gems", 500); });
    const Dict options{{"name", name},
                       {"description", ""},
                       {"badgeID", "art/guilds/Moon"},
                       {"visibility", "open"},
                       {"requirements", Dict{{"trophy", 0}}},
                       {"filters", Dict{{"location", "asia"}}}};
    const std::string guild = backend.Call(founder, "guilds-create", {{"options", options}}).GetString("id");
    Player().GetGuildManager()->JoinGuild(guild, {}, {});
    AwaitCommands();
}

}  // namespace vm
