#pragma once

#include "game/player/PlayerManager.h"
#include "support/OnlineTest.h"

namespace vm {

/// Runs the real client against the embedded backend. New players are past the tutorial.
class PlayerTest : public OnlineTest {
protected:
    PlayerTest();

    /// Boots, and runs until the main menu is up.
    void StartGame();
    /// Runs until the menu is up again, after a reload or a retry.
    void AwaitMenu();
    /// Changes the stored document, then reloads so that the client has it.
    void EditPlayer(const std::function<void(const Dict&)>& edit);
    void AwaitCommands();
    /// The player, taken to the tier that guilds open at, joins a guild that another player has just founded.
    void JoinNewGuild(const std::string& name);
    static PlayerManager& Player() { return *PlayerManager::inst; }
};

}  // namespace vm
