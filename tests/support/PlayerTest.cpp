#include "support/PlayerTest.h"

#include "game/foundation/ApplicationManager.h"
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
    for (const char* scene : {SceneNames::kLoad, SceneNames::kMain}) {
        if (!RunUntil([&] { return Scenes::ActiveName() == scene; })) throw Error("{} did not load", scene);
    }
    RunFrames(5);
    AwaitCommands();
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

}  // namespace vm
