#pragma once

#include "engine/assets/Localization.h"
#include "game/foundation/PCGBehaviour.h"

namespace vm {

/// One start-up step of the "Load" scene.
class BaseInitializer : public PCGBehaviour {
public:
    /// Takes a translated message that ends with the step's code (see GameUtils::ErrorWithCode).
    using AbortCallback = Callback<void(std::string)>;

    /// What analytics calls the step.
    std::string StepName;
    /// Shown on the loading screen while the step runs.
    Term StepFlavorText;

    virtual bool SetCurrentAnalyticsScreen() const { return true; }
    /// Starts the work afresh; a retry calls it again. The step answers once, inside the call or later.
    virtual void Initialize(Action onInitialized, AbortCallback onAbort) = 0;
    /// From 0 to 1.
    virtual float GetProgress() const { return 0; }
};

}  // namespace vm
