#pragma once

#include "game/menu/tutorial/TutorialStateManager.h"

namespace vm {

class EventData;
class Label;

/// Sits on a menu object and reacts while the guidance is at its step: it activates one frame after the step
/// comes, and deactivates at once when the step goes.
class TutorialListener : public PCGBehaviour {
public:
    TutorialStateManager::TutorialStep ActivationTutorialStep = TutorialStateManager::TutorialStep::None;

protected:
    virtual void HandleActivated() = 0;
    virtual void HandleDeactivated() = 0;
    /// Counts activations, so that a late delayed call can tell that its activation is over.
    int Activation() const { return activation; }
    bool IsActivated() const { return activated; }

private:
    void OnEnable() override;
    void OnDisable() override;
    void HandleStepEvent(const EventData& data);
    void HandleStep(TutorialStateManager::TutorialStep step);
    void Deactivate();

    bool activated = false;
    int activation = 0;
};

/// Runs callback lists when its step comes and goes, perhaps some seconds after the step came.
class TutorialInvokerUIController : public TutorialListener {
public:
    BetterEvent OnStepActivated;
    BetterEvent OnStepDeactivated;
    BetterEvent OnStepActivatedUE;
    BetterEvent OnStepDeactivatedUE;
    /// Scaled seconds.
    float Delay = 0;

private:
    void HandleActivated() override;
    void HandleDeactivated() override;
    void Invoke();
};

/// Writes a translated text when its step comes.
class TutorialTextSetterUIController : public TutorialListener {
public:
    Ref<Label> TargetText;
    std::string LocString;

private:
    void HandleActivated() override;
    void HandleDeactivated() override {}
};

/// Lets a menu button tell the guidance that the player did what a step asked.
class TutorialStateSetter : public PCGBehaviour {
public:
    void SetStepComplete(TutorialStateManager::TutorialStep step);
};

}  // namespace vm
