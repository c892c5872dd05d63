// A scripted map, such as the tutorial, is made of these: each waits for one kind of event in the match and
// then runs a callback list. One that fires once counts as fired before its callbacks run.
#pragma once

#include "engine/physics/Collider.h"
#include "game/foundation/EventManager.h"

namespace vm {

/// The texts that go with a command, written in a callback list as `room=2; step=dodge`.
struct CommandFields {
    Dict Payload;

    void Read(const Value& authored, Reader& reader);
};

/// What every listener offers to the callback lists.
class BaseMatchEventListener : public PCGBehaviour {
public:
    // To the match server, when there is a connection.
    void SendCommand(const std::string& command);
    void SendCommand(const std::string& command, const CommandFields& fields);
    /// For analytics. An empty name logs nothing.
    void FireTutorialStepEvent(const std::string& stepName);
};

/// The local player enters or leaves the trigger on its object.
class TriggerZoneListener : public BaseMatchEventListener, public TriggerListener {
public:
    bool FireOnce = true;
    BetterEvent EnterAction;
    BetterEvent ExitAction;

private:
    void OnStart() override;
    void OnDisable() override;
    void OnTriggerEnter(const Ref<Collider>& other) override;
    void OnTriggerExit(const Ref<Collider>& other) override;
    void HandleRoomsLoaded();
    void Fire(const BetterEvent& action, bool& hasTriggered) const;

    bool hasInitialized = false;
    /// The player came in before the rooms had loaded, and is still there.
    bool pendingShow = false;
    bool hasTriggeredEnter = false;
    bool hasTriggeredExit = false;
};

/// Some unscaled seconds have passed since it was enabled.
class TimeListener : public BaseMatchEventListener {
public:
    float TimeToAction = 5;
    BetterEvent Action;

private:
    void OnEnable() override;
    void Update() override;

    float timeRemaining = 0;
    bool hasTriggered = false;
};

/// Hears one client event while it is enabled.
class ClientEventListener : public BaseMatchEventListener {
public:
    bool FireOnce = true;
    BetterEvent Action;

    /// It is listening, and has not fired yet.
    bool IsWaiting() const { return IsActiveAndEnabled() && !hasTriggered; }

protected:
    explicit ClientEventListener(const char* eventName) : eventName(eventName) {}

    void OnEnable() override;
    virtual bool Accepts(const Value& data) const { return true; }
    void Fire();

private:
    void OnDisable() override;
    void HandleEvent(const EventData& data);

    const char* eventName;
    bool hasTriggered = false;
};

/// A monster in the player's layer has died.
class EnemyKilledListener : public ClientEventListener {
public:
    EnemyKilledListener() : ClientEventListener("EnemyKilled") {}

    bool AnyEnemy = true;
    /// Its display name.
    std::string EnemyName;

private:
    bool Accepts(const Value& name) const override { return AnyEnemy || name.ToString() == EnemyName; }
};

/// The player has used the special ability.
class AbilityUsedListener : public ClientEventListener {
public:
    AbilityUsedListener() : ClientEventListener("AbilityUsed") {}
};

/// The player has dodged.
class DodgeRollListener : public ClientEventListener {
public:
    DodgeRollListener() : ClientEventListener("DodgeRoll") {}
};

/// The player has reached a level. It fires each time.
class LevelUpListener : public ClientEventListener {
public:
    LevelUpListener() : ClientEventListener("LevelUp") { FireOnce = false; }

    int TriggerLevel = 2;

private:
    bool Accepts(const Value& level) const override { return level.AsInt() == TriggerLevel; }
};

/// Perks are on offer, or are so already when it is enabled.
class ChoosePerkVisibleListener : public ClientEventListener {
public:
    ChoosePerkVisibleListener() : ClientEventListener("PerkChoiceVisible") {}

private:
    void OnEnable() override;
};

/// The player has picked a perk, at that level or a higher one.
class ChoosePerkListener : public ClientEventListener {
public:
    ChoosePerkListener() : ClientEventListener("PerkChoosen") {}

    int MinLevel = 2;

private:
    bool Accepts(const Value& level) const override { return level.AsInt() >= MinLevel; }
};

}  // namespace vm
