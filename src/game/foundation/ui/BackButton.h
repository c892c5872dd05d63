#pragma once

#include "game/foundation/PCGBehaviour.h"

namespace vm {

class View;

/// A screen's reaction to the back key, for as long as it is enabled.
class BackButtonController : public PCGBehaviour {
public:
    BetterEvent OnBackPressed;

    void HandleBackPress() { OnBackPressed.Invoke(); }

private:
    void OnEnable() override;
    void OnDisable() override;
};

/// Hands the back key to the controller that was enabled last, and without one asks whether to quit.
class BackButtonManager : public Component {
public:
    static inline Ref<BackButtonManager> inst;

    /// Without it, the key quits at once.
    Ref<View> ConfirmPopup;

    void QuitApplication();

private:
    friend class BackButtonController;

    void OnCreate() override;
    void Update() override;
    void HandleBackKey();

    /// Oldest first.
    std::vector<Ref<BackButtonController>> controllers;
    bool wasTyping = false;
};

}  // namespace vm
