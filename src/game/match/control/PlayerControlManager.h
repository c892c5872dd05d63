// - It holds no rule of the game: it only decides which request a gesture means.
// - Attacking is automatic: the hero attacks whenever the movement stick is at rest.
// - Directions are the screen's until they go to the prediction, which gets the world's.
// - Nothing is requested unless the match is active.
#pragma once

#include "game/match/control/InputDevices.h"

namespace vm {

class Joystick;
class PlayerPredictionController;
class PlayerTargetComposerCamera;
class RectTransform;

/// Turns sticks, swipes, keys and a controller into requests to the local player's prediction.
class PlayerControlManager : public PCGBehaviour {
public:
    /// The shortest time between two quick casts.
    float abilityTapLockoutDurationSeconds = 0.75f;
    /// How far the ability stick's pivot shifts, inwards and down, while it is dragged.
    float abilityJoystickPivotOffsetX = 0.35f;
    float abilityJoystickPivotOffsetY = 0.25f;

    /// The first of these that is active becomes the movement stick.
    std::vector<Ref<Joystick>> joysticks;
    Ref<Joystick> joystick;
    Ref<Joystick> abilityJoystick;
    Ref<SwipeDetector> swipeDetector;
    /// Turned half round in the flipped view.
    std::vector<Ref<GameObject>> perspectiveRotatables;
    /// Of the normal view, then of the flipped one.
    std::vector<Ref<PlayerTargetComposerCamera>> perspectiveCameras;

    // For left-handed play the first are mirrored within their parents, and the others swap corners.
    std::vector<Ref<RectTransform>> AbsoluteFlipLeftRightTransforms;
    std::vector<Ref<RectTransform>> LeftSidePrimaryTransforms;
    std::vector<Ref<RectTransform>> RightSidePrimaryTransforms;

    bool LeftHandMode() const { return leftHandMode; }
    void SetLeftHandMode(bool isLeftHanded);
    /// Once, while the map loads.
    void SetShouldFlipPerspective(bool shouldFlip);
    /// Turns a direction on the screen into one on the floor, (x, z), and back.
    Vec2 Mirrored(Vec2 direction) const { return isFlippedPerspective ? -direction : direction; }

    void RegisterPredictionController(const Ref<PlayerPredictionController>& controller);
    void ClearState() { predictionControllers.clear(); }
    bool PredictionControllersReportIdle() const;

    /// The quick cast, which aims by itself.
    void PerformSpecialAbility();
    void PerformPotionAbility();
    /// Zero dodges in a random direction.
    void PerformDodge(Vec2 direction);

private:
    void OnCreate() override;
    void OnEnable() override;
    void Update() override;

    void ListenToDevices();
    void UpdateMovement();
    void UpdateAbilityStick();
    void HandleAbilityDragStart();
    void HandleAbilityDragStop(bool tapDetected);
    void HandleSwipe(const Swipe& swipe);
    void HandleDeviceAbility(std::optional<Vec2> aim);

    void StartAim() const;
    void Aim(Vec2 aim) const;
    void CancelAim() const;
    void AbandonAim() const;
    void HandleAbilityUsed(Vec2 aim, bool tapDetected) const;
    void ResumeAttacking() const;
    /// Calls the method of every prediction.
    template <class Method, class... Args>
    void Send(Method method, const Args&... arguments) const;

    std::vector<Ref<PlayerPredictionController>> predictionControllers;
    Ref<PlayerTargetComposerCamera> composerCamera;
    DeviceInputDriver deviceInputDriver;
    Vec2 deviceInputMovementOffset{0};
    bool leftHandMode = false;
    bool isFlippedPerspective = false;
    bool isAttacking = false;
    bool isDraggingAbility = false;
    /// Lifting the finger from the ability stick must not be taken for a dodge.
    float swipePauseTimeRemaining = 0;
    std::optional<double> lastAbilityTapTime;
};

}  // namespace vm
