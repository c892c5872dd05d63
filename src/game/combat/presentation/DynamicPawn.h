// - The queue of a state entry plays before the entry's position is read.
// - A pawn that carries the prediction is moved and animated by it, and ignores the server's positions.
// - A pawn has two animators: `animator` plays the character, and the one on its own object carries the whole
//   body through leaps and portals.
//
// Casts, forecasts, hits and statuses each have a class of their own; ActionPlayback turns the server's codes
// into calls on them.
#pragma once

#include "game/combat/definitions/AttachPoints.h"
#include "game/combat/presentation/BasePawn.h"
#include "game/combat/presentation/StatusEffectTracker.h"
#include "game/foundation/content/Tunable.h"

namespace vm {

class AbilityVisualsSO;
class AnimationClip;
class CastVisuals;
class ForecastDisplay;
class HitPresenter;
class HPBarUIController;
class LoadedPerk;
class MatchUIController;
class OrbitalController;
class OrbitalSO;
class PerkSO;
class PerkVisualsController;
class StatusFx;
class StatusVisuals;
class TextFloatFx;

/// One change of health that a pawn takes.
struct Hit {
    /// Positive for damage, negative for healing.
    int HealthDelta = 0;
    bool IsKill = false;
    bool IsCrit = false;
    /// The source's ability; -1 for the hits of statuses, orbitals, bullets and interactables.
    int AbilityNdx = -1;
    bool IgnoreFx = false;
    bool IgnoreDamageNumbersAndFlash = false;
};

/// What a character is doing, as far as its animator cares.
struct AnimationState {
    bool IsMoving = false;
    bool IsTargeting = false;
    bool IsAttacking = false;
    bool IsDodging = false;
    float Speed = 0;
    bool IsDead = false;
};

/// An entity that moves and fights: a player, a monster or a pet.
class DynamicPawn : public BasePawn {
public:
    /// One of the places where effects attach.
    struct AttachPointEntry {
        AttachPointReferenceLocation location = AttachPointReferenceLocation::None;
        Ref<GameObject> transform;
    };

    DynamicPawn();
    ~DynamicPawn() override;

    // What every frame reads comes first and together: with a crowd on screen, each further line of a pawn is
    // a further wait on memory. The share of the way that is covered each frame: by the prediction, and
    // towards the server's state.
    float movementSmoothing = 0.5f;
    float rotationSmoothing = 0.8f;
    float networkMovementSmoothing = 0.2f;
    float networkRotationSmoothing = 0.4f;

    // The server's latest word. The prediction writes the first four for its own pawn.
    Vec3 targetPosition{0};
    Vec3 targetDirection{0};
    Vec3 targetLookDirection{0};
    float speed = 0;
    float radius = 0;
    int health = 0;
    int maxHealth = 0;
    bool isDodging = false;
    bool isSprinting = false;
    bool isSilenced = false;
    bool isRooted = false;
    bool isInvulnerable = false;
    int xp = 0;
    int xpToNext = 0;
    int level = 0;
    int tournamentPoints = 0;
    int cacheMaxAbilityCharges = 0;
    int cacheAbilityCharges = 0;
    int cacheAbilityCooldown = 0;
    int cacheCooldownTime = 0;
    int cacheMaxPotionCharges = 0;
    int cachePotionCharges = 0;
    int cachePotionCooldown = 0;
    int cachepotionMaxCooldown = 0;

    // It stands still before the match, on its way from the lineup, and inside a portal.
    bool isMatchStarted = true;
    bool isMatchFinished = false;
    bool isStartTransition = false;
    bool isPortaling = false;

    /// Where the health bar and floating numbers appear.
    Ref<GameObject> hpBarTransform;
    AnimationCurve JumpCurve;
    float JumpHeight = 2;
    // Seconds from the start of a portal's transition.
    TunableFloat portalUIStartTime;
    TunableFloat portalUICoveringTime;
    TunableFloat portalUIEndTime;

    /// Where hits land.
    Ref<GameObject> HitTransform;
    std::vector<AttachPointEntry> attachPoints;
    Ref<GameObject> targetedIndicator;
    Ref<GameObject> targetedIndicatorArrow;
    Ref<GameObject> petIndicator;
    /// Authored for monsters; a player's is the weapon's skin.
    Asset<AbilityVisualsSO> abilityVisuals;

    Template<GameObject> hpBarTemplateAsset;
    Template<GameObject> friendlyHpBarTemplateAsset;
    Template<GameObject> DeathPoof;
    Template<GameObject> teleportFX;
    Template<GameObject> dodgeFX;
    Template<GameObject> critFX;
    Template<GameObject> healFloat;
    Template<GameObject> damageFloatIncoming;
    Template<GameObject> damageFloatOutgoing;
    Template<GameObject> damageFloatOutgoingCrit;
    Template<GameObject> damageFloatBlocked;
    Template<GameObject> tournamentPointsFloat;

    // State and movement (DynamicPawn.cpp).
    void Initialize(const Dict& data) override;
    void PostInitialization() override;
    /// Plays the actions that came before it was registered.
    void ProcessInitialActions();
    /// Actions that came while it loaded, for ProcessInitialActions.
    void KeepActionsUntilReady(const ActionQueue& actions) {
        initialActions.insert(initialActions.end(), actions.begin(), actions.end());
    }
    virtual void UpdateNetworkState(const Dict& state, const ActionQueue& actions);
    /// Follows `targetPosition` and `targetLookDirection`. The prediction calls it every frame.
    void UpdatePosition();
    virtual void UpdateAnimationState(const AnimationState& state);
    /// Faces that way at once.
    void SnapLook(Vec3 direction);
    /// The body rises along the curve, while the pawn stays on the floor.
    void StartJump(float seconds, float height, const AnimationCurve& curve);
    /// Whether it would take notice of a parameter now.
    bool IsAnimatorUsable() const;
    void ShowAttackingFor(float seconds) { chainVisualTimeRemaining = seconds; }
    virtual void SyncPosition(float x, float z, float h, float v, int tick);
    /// The server has ended the jump to the other side of a portal itself. True once for each time.
    bool TakeHardSyncDuringPortal() { return std::exchange(receivedHardSyncDuringPortal, false); }
    // Only players act on these.
    virtual void JumpToPosition(float x, float z, float h, float v, float moveLockTime) {}
    virtual void Push(float h, float v) {}
    virtual void CollectXP(int amount) {}
    virtual void CollectPowerup(const std::string& id, const std::string& type) {}

    bool IsAlive() const { return !isDead; }
    /// Its object still exists.
    bool IsValid() const { return Object::IsAlive(); }
    /// It carries the local player's prediction.
    bool IsPredicted() const { return ignoreNetwork; }
    bool IsHapticEnabled() const override;

    void AnimHit() const { TriggerAnimation("Hit"); }
    void AnimBuff() const { TriggerAnimation("Buff"); }
    void AnimDebuff() const { TriggerAnimation("Debuff"); }
    /// A hidden pawn drops triggers, which would otherwise play when it is next shown.
    void TriggerAnimation(const std::string& trigger) const;
    /// A trigger for the whole body: "Leap", "PortalIn" and the ways out of a portal.
    void TriggerMotion(const std::string& trigger) const;
    /// In scaled time, unless the pawn is gone by then. A hidden pawn still waits.
    void After(float seconds, Action action) const;
    /// At the clip's first firing event; in the next frame without one.
    void PerformActionOnAnimationTrigger(const Asset<AnimationClip>& clip, Action action) const;

    // Abilities, hits and statuses (DynamicPawn.Combat.cpp).
    /// The appearance adds the weapon's.
    AttachPointMap& AttachPoints() const;
    /// The pawn's own object for a place that it does not have.
    Ref<GameObject> GetAttachPoint(AttachPointReferenceLocation location) const;
    Ref<GameObject> GetProjectileAttachPointForAbilityNdx(int abilityNdx) const override;
    void AttachAdditionalProjectileFx(int abilityNdx, const Ref<GameObject>& parent) const override;
    Task<Ptr<LoadedPerk>> AddPerkAsync(const Asset<PerkSO>& perk) const;
    void PlayCastAbilityVisuals(int abilityNdx, float castTime) const;
    /// Shows the execute effect ahead of the server, whose own report is then skipped.
    void PlayPredictedImpactEffects(const Asset<AbilitySO>& ability, int abilityNdx) const;
    /// The effect and the source may be none.
    void OnHit(const Template<GameObject>& hitFx, const Ref<BasePawn>& source, const Hit& hit) const;
    /// Shows a hit of the local player ahead of the server.
    void PlayPredictedImpact(const Ref<BasePawn>& source) const;
    void ImpactFlash(Color color, float seconds) const;
    /// Shows text that floats up from its health bar. None without a template.
    Ref<TextFloatFx> ShowFloatingText(const Template<GameObject>& style, const std::string& text) const;
    /// A status visual says so when it ends, since its object then goes on to serve other pawns.
    void ForgetStatusVisual(const Ref<StatusFx>& visual) const;

    PerkVisualsController& Perks() const { return *perkVisualsController; }
    CastVisuals& Casts() const { return *casts; }
    ForecastDisplay& Forecasts() const { return *forecasts; }
    HitPresenter& Hits() const { return *hits; }
    StatusVisuals& Statuses() const { return *statuses; }
    StatusEffectTracker statusTracker;

    // Health bars, visibility, orbitals and death (DynamicPawn.Presence.cpp).
    /// Its own, and for the local player the HUD's too.
    template <class Visit>
    void ForEachBar(Visit visit) const {
        for (size_t index = 0; index < hpUIControllers.size(); ++index) {
            if (HPBarUIController* bar = hpUIControllers[index].Get()) visit(*bar);
        }
    }
    void RefreshStatusIcons() const;
    /// None outside a match.
    static Ref<MatchUIController> Hud();
    bool IsInPlayersRoom() const;
    bool IsOnPlayersTeam() const;
    void SetInSameRoom(bool isSameRoom);
    void SetIsPlayerActiveTarget(bool isActive);
    void AddOrbital(const Asset<OrbitalSO>& orbital, float offset);
    /// None for one that has not appeared yet. Throws below 0.
    Asset<OrbitalSO> GetOrbitalConfig(int index) const;
    void DisableAllFX();
    /// Starts its death if need be, and calls back when that is complete.
    virtual void SetupDeath(Action onComplete);
    /// Once for each life.
    void handleDeath();
    /// It can die again.
    void ResetDeath() { deathStarted = deathFinalized = false; }

protected:
    void OnCreate() override;
    void OnDestroyDerived() override;
    /// Every frame, while it is shown.
    virtual void UpdateDerived();
    virtual void FinalizeHealthBarInitialization(const Dict& data);

    /// Logs when it has none.
    bool RequireAnimator() const;
    void RemoveHealthBars();

    /// Where dead reckoning has it; the pawn glides after that.
    Vec3 previousPosition{0};
    /// As last told to the animator.
    bool animStateIsDead = false;

private:
    /// A jump under way.
    struct Jump {
        float Time = 0;
        float TimeRemaining = 0;
        float Height = 0;
        AnimationCurve Curve;
    };

    /// An orbital, which keeps its number after it has been destroyed.
    struct Orbital {
        Asset<OrbitalSO> Config;
        Ref<OrbitalController> Controller;
    };

    void Update() final { UpdateDerived(); }
    void LateUpdate() final;

    void ExtractPositionalStateValues(const Dict& state);
    void ExtractCommonNetworkStateValues(const Dict& state);
    void UpdateAnimationActions(const ActionQueue& actions);
    void FollowServer(const Dict& state);
    bool IsInPlay() const { return isMatchStarted && !isStartTransition; }
    void Glide();
    void setRotationToLookAt(float factor);
    void AdvanceJump();
    void AnimateLiving(const AnimationState& state);
    void ForwardStackToHud(const StatusEffectTracker::StackUpdatedEventArgs& change) const;

    void SetFlashColor(Color color) const;

    void CreateHealthBars(const Dict& data);
    void RefreshHealthBars(const Dict& state);
    void LoadOrbitals(const Dict& data);
    void AdoptOrbital(const Asset<OrbitalSO>& config, const Ref<GameObject>& instance, float offset);
    void updateOrbitalsOffset(float offset) const;
    void FinalizeDeath();
    void MarkTargeted() const;

    // What every frame reads comes together, right after previousPosition.
    bool ignoreNetwork = false;
    /// It shows as attacking while this is 0 or more.
    float chainVisualTimeRemaining = -1;
    bool isDead = false;
    /// The bar follows its anchor from the first state entry on.
    bool uiInitialized = false;
    Ref<GameObject> hpBarInstance;
    Jump jump;

    std::unique_ptr<PerkVisualsController> perkVisualsController;
    std::unique_ptr<CastVisuals> casts;
    std::unique_ptr<ForecastDisplay> forecasts;
    std::unique_ptr<HitPresenter> hits;
    std::unique_ptr<StatusVisuals> statuses;
    mutable std::optional<AttachPointMap> attachPointsDict;

    ActionQueue initialActions;
    bool receivedHardSyncDuringPortal = false;
    bool animStateIsTargeting = false;
    bool animStateIsDodging = false;

    std::vector<Ref<HPBarUIController>> hpUIControllers;
    bool isActiveTarget = false;
    std::vector<Orbital> orbitals;

    bool deathStarted = false;
    bool deathFinalized = false;
    Action onDeathComplete;
};

}  // namespace vm
