/*
 * Shows a modifier or a requirement as an icon with an optional tooltip. Both widgets remember the
 * icon's original picture before changing it, and show that picture until the asset's own icon has
 * loaded.
 */
#include "game/tournament/ui/TournamentWidgets.h"

#include "engine/ui/Graphic.h"
#include "game/foundation/assets/AsyncSpriteAssigner.h"
#include "game/foundation/ui/OptionalWidgets.h"
#include "game/foundation/ui/TooltipUIController.h"
#include "game/foundation/util/GameUtils.h"
#include "game/tournament/TournamentConfigSO.h"

namespace vm {

VM_DESCRIBE(TournamentModifiersUIController, PCGBehaviour) {
    VM_REQUIRED(modifierIcon);
    VM_FIELDS(tooltipUIController);
}

VM_DESCRIBE(TournamentRequirementUIController, PCGBehaviour) {
    VM_REQUIRED(requirementIcon);
    VM_FIELDS(tooltipUIController);
}

void TournamentModifiersUIController::InitializeSetup() {
    // Captured once, before any other sprite is shown; a later capture would take a modifier's
    // icon for the default.
    if (!defaultIcon) defaultIcon = modifierIcon->Sprite;
}

void TournamentModifiersUIController::Initialize(const Asset<TournamentModifierSO>& modifier) {
    InitializeSetup();
    // A repeated modifier keeps its icon and load. On a fresh widget, none equals the empty
    // config, so the untouched default picture stays.
    if (modifier == config) return;
    config = modifier;
    loaded = {};
    ShowSprite(modifierIcon, *defaultIcon);
    if (!modifier) return;
    modifier->LoadAsync().Then({this, [this, modifier](const Task<Ptr<LoadedTournamentModifier>>& load) {
                                    if (!load.IsSucceeded())
                                        return Log::Error("Failed to load a tournament modifier");
                                    // The widget may have been given another modifier while this
                                    // one loaded; a late result must not replace the newer icon.
                                    if (modifier != config) return;
                                    loaded = load.Result();
                                    ShowSprite(modifierIcon, loaded->displayIcon());
                                }});
    if (tooltipUIController) {
        tooltipUIController->UpdateView(modifier->displayTitle(), "", modifier->displayDescription(), {}, {});
    }
}

void TournamentRequirementUIController::OnCreate() {
    defaultIcon = requirementIcon->Sprite;
    icons = New<AsyncSpriteAssigner>();
}

void TournamentRequirementUIController::Initialize(const Asset<TournamentRequirementSO>& requirement) {
    if (!requirement) return;
    // Initialize can come before OnCreate, and the assigner doubles as the sign that the default
    // picture has been captured.
    if (!icons) OnCreate();
    ShowSprite(requirementIcon, defaultIcon);
    // Without a valid icon reference, the default picture set above remains.
    if (!requirement->IconRef().IsNullOrInvalid())
        icons->AssignAsync(requirementIcon, requirement->IconRef().LoadOrDefaultAsync()).FireAndForget();
    if (tooltipUIController) {
        tooltipUIController->UpdateView(requirement->Title(), "", requirement->Description(), {}, {});
    }
}

}  // namespace vm
