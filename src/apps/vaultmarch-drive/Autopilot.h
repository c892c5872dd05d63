// It reads the scene as a player reads the screen, and acts only through a controller's sticks and buttons.
// So it never touches a perk offer or any other screen.
#pragma once

#include "apps/vaultmarch-drive/PathFinder.h"
#include "core/Ref.h"

namespace vm {

class Doober;
class DynamicPawn;
class PlayerPawn;
class Portal;

/// Plays the local player's hero. It lets go of the controller when it ends.
class Autopilot {
public:
    /// A raider also takes the portals that open on its side, into the rivals' dungeon, where the rivals'
    /// heroes are the only enemies.
    explicit Autopilot(bool isRaider = false) : isRaider(isRaider) {}
    Autopilot(const Autopilot&) = delete;
    ~Autopilot() { LetGo(); }

    /// Before every frame. It waits while there is no match, or no living hero.
    void Play();

private:
    void Decide();
    void LetGo();
    /// Zero to stand and fight.
    Vec2 ChooseHeading();
    Vec2 HeadingTo(Vec2 goal);
    /// None while the hero is in the rivals' dungeon.
    Ref<Portal> NearestOpenPortal() const;
    Ref<DynamicPawn> NearestEnemy() const;
    Ref<Doober> ChooseLoot();
    std::optional<Vec2> ChooseDodge(Vec2 heading) const;
    void UseSpecialAbility();
    std::optional<Vec2> ChooseAim() const;
    bool CanAttackFromHere() const;

    bool isRaider;
    Ref<PlayerPawn> hero;
    Vec2 position{0};
    PathFinder paths;
    int decisions = 0;
    double nextDecisionAt = 0;
    /// For how many decisions the reticle has been out.
    int aimedFor = 0;

    Ref<Doober> loot;
    double givesUpLootAt = 0;
    std::vector<Ref<Doober>> lootOutOfReach;
};

}  // namespace vm
