// - The hero moves in the frame of the input. The server hears of it in ticks, and follows.
// - Only a sync, a jump or a push corrects the prediction; the positions in state messages never do.
// - Directions and aims are (x, z) on the floor. Timers are unscaled seconds, and run on below zero.
//
// The definitions are split by topic, as the sections below are.
#pragma once

#include <array>

#include "game/foundation/PCGBehaviour.h"

namespace vm {

class AbilitySO;
class DodgeUIController;
class DynamicPawn;
class GapCloseEffect;
class IAbilityPredictionController;
class LeapEffect;
class LungeEffect;
class PlayerConfigSO;
class PlayerPawn;
class PlayerTargetComposerCamera;
class ReticleController;

/// What the controls can ask of the hero.
enum class AbilityAction { StopAttacking = -3, Attack = -2, Special = 0, Potion = 1 };

/// Moves the local player's pawn and starts its attacks ahead of the server, and tells the server of both.
class PlayerPredictionController : public PCGBehaviour {
public:
    using ViewCamera = Ref<PlayerTargetComposerCamera>;

    /// The height at which reticles, lunges and leaps look for walls.
    static constexpr float kWallRaycastHeight = 0.5f;

    AssetReference<const PlayerConfigSO> playerConfigAsset;
    /// The longest silence between two movement messages.
    float maxTimeBetweenSend = 0.5f;
    /// Starts without waiting for a server.
    bool offline = false;
    Ref<PlayerPawn> playerPawn;

    Vec3 PredictedPosition() const { return predictedPosition; }
    /// Whom it would attack. May be none.
    const Ref<DynamicPawn>& Target() const { return target; }
    /// No attack, cast or charge is under way.
    bool IsIdle() const;
    bool OnDodgeCooldown() const { return dodgeCooldownTimeRemaining > 0; }
    // With its perks. The first is measured to the target's edge.
    float AutoRange(int abilityNdx) const;
    float SpecialRange(const AbilitySO& ability) const;

    // Movement (PlayerPredictionController.cpp).
    /// Every frame: a unit vector, or zero.
    void RecieveClientInput(Vec2 direction);
    /// Dodges, if the hero can.
    void RecieveClientSwipe(Vec2 direction);
    /// For every state message; the first starts the prediction. A negative speed leaves the speed as it is.
    void ReceiveNetworkUpdate(int tick, float x, float z, float lookX, float lookZ, float newSpeed,
                              bool isAbilityAvailable);
    void SyncPosition(float x, float z, float h, float v, int tick);
    void JumpToPosition(float x, float z, float h, float v, float lockTime);
    /// Spread over the next frames.
    void Push(float h, float v, bool knockback);
    /// Nothing is sent any more.
    void Shutdown() { shuttingDown = true; }

    // Attacks, abilities and aiming (PlayerPredictionController.Combat.cpp). An aim is at most 1 long, which
    // stands for the ability's range.
    void RecieveAbilityAction(AbilityAction action);
    void RecieveClientStartAbility(const ViewCamera& camera);
    void RecieveClientAbilityInput(Vec2 aim, const ViewCamera& camera);
    void RecieveClientEndAbility(Vec2 aim, bool tapDetected, const ViewCamera& camera);
    void RecieveClientCancelAbility(const ViewCamera& camera);

private:
    static constexpr int kBufferSize = 128;

    /// How the hero moves during one tick.
    struct Inputs {
        Vec2 Direction{0};
        bool IsDodging = false;
        float Speed = 0;

        bool IsCloseTo(const Inputs& other) const;
        /// Keeps the speed.
        void Clear();
    };

    /// One place of the ring buffer.
    struct TickRecord {
        Inputs Input;
        /// After the tick's last step.
        Vec3 Position{0};
    };

    /// A lunge or a leap, which runs while it has time left.
    struct Charge {
        Vec2 Direction{0};
        float Speed = 0;
        float TimeRemaining = 0;
        /// Set when its line and its end are free: it then goes there whatever it brushes, and no further. A
        /// hero who overshot into a wall could walk on through it.
        std::optional<Vec3> FreeEnd;

        bool IsRunning() const { return TimeRemaining > 0; }
        bool IgnoresWalls() const { return IsRunning() && FreeEnd; }
    };

    /// An ability's use as it was when its cast began.
    struct Cast {
        Asset<AbilitySO> Ability;
        int Index = 0;
        Vec3 Direction{0};
        std::optional<Vec3> AimedPoint;
    };

    // Movement (PlayerPredictionController.cpp).
    void OnStart() override;
    void Update() override;
    void Register(AssetHandle<const PlayerConfigSO> config);
    bool IsPredicting() const { return playerPawn && playerConfig && clientTick; }
    bool IsPawnInPlay() const;
    TickRecord& RecordOf(int tick) { return ticks[static_cast<unsigned>(tick) % kBufferSize]; }
    void StorePlayerState();
    void SendInputs(const Inputs& inputs);
    void RunDownTimers(float seconds);
    void ChooseInputs(Inputs& inputs, Vec2 direction);
    void ApplyDodge(Inputs& inputs) const;
    void Step(TickRecord& record, Vec2 push);
    /// Takes the axes that a wall stops out of the inputs.
    void Move(Vec3 delta, Inputs& inputs);
    bool TouchesWall(Vec3 position) const;
    void ReactToKnockback(Vec2 push);
    void PushPredictionValuesToPawn();
    void TurnPawn();
    Vec3 ClearOfWalls(Vec3 position) const;
    Vec3 DirectionTo(Vec3 point) const;
    static Vec3 OnFloor(Vec2 vector) { return {vector.x, 0, vector.y}; }
    static const DodgeUIController* DodgeDisplay();

    // Attacks, abilities and aiming (PlayerPredictionController.Combat.cpp).
    void UpdateTargeting();
    Ref<DynamicPawn> ChooseTarget() const;
    bool CanCast() const;
    bool IsBusy() const { return attackTimeRemaining > 0 || castTimeRemaining > 0; }
    bool IsTargetInRange(int abilityNdx) const;
    void KeepAttacking();
    void QuickCast(int abilityNdx);
    /// Gives the point that it shows.
    Vec3 PlaceReticle(Vec2 aim) const;
    void CastAt(Vec3 point);
    void SendAbility(int abilityNdx, std::optional<Vec3> aimedPoint) const;
    /// Gives the cast's duration.
    float StartCast(const Asset<AbilitySO>& ability, int abilityNdx, std::optional<Vec3> aimedPoint);
    void WaitOutCast(const AbilitySO& ability, float castTime);
    void FaceTarget();

    // Abilities that move the hero (PlayerPredictionController.Charges.cpp).
    void CheckAndHandleMovementAbilities(const Asset<AbilitySO>& ability, int abilityNdx,
                                         std::optional<Vec3> aimedPoint);
    void HandleEffects(const Cast& cast);
    void HandleGapClose(const GapCloseEffect& effect, const Cast& cast);
    void HandleLunge(const LungeEffect& effect, const Cast& cast);
    void HandleLeap(const LeapEffect& effect, const Cast& cast);
    float LeapReach(const LeapEffect& effect, const Cast& cast) const;
    /// Gives the point where it will end unless a wall is in the way.
    Vec3 StartCharge(const Cast& cast, float length, float seconds);
    void RegisterAbilityPredictionController(Ptr<IAbilityPredictionController> predictor);
    void UpdateAbilityPredictionControllers(float seconds);

    AssetHandle<const PlayerConfigSO> playerConfig;
    bool shuttingDown = false;

    /// None until the prediction starts.
    std::optional<int> clientTick;
    std::array<TickRecord, kBufferSize> ticks;
    double lastStorePlayerStateTime = 0;
    Inputs lastSentInputs;
    float timeToForceSync = 1;
    bool hadInputSinceLastSend = false;

    Vec3 predictedPosition{0};
    Vec3 predictedDirection{0};
    float predictedSpeed = 0;
    /// The player steers, or a charge runs.
    bool isTryingToMove = false;
    float moveLockTime = 0;
    Vec2 dodgeDirection{0};
    float dodgeTimeRemaining = -1;
    float dodgeCooldownTimeRemaining = -1;
    /// What is still to be applied.
    Vec2 pendingPush{0};
    bool pushIsKnockback = false;
    Charge charge;

    Ref<DynamicPawn> target;
    bool isAutoAttack = false;
    int predictedAutoChainNdx = 0;
    /// Of the last attack's cooldown, or of a cast that allows no moving.
    float attackTimeRemaining = -1;
    /// The hero keeps the attacking stance while this is 0 or more.
    float chainValidTimeRemaining = -1;
    /// Of a cast that allows moving.
    float castTimeRemaining = -1;
    bool abilityAvailable = false;
    /// While the special ability is aimed.
    Ref<ReticleController> abilityReticle;
    std::vector<Ptr<IAbilityPredictionController>> abilityPredictionControllers;
};

}  // namespace vm
