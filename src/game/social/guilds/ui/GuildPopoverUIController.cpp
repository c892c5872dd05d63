/*
 * Shows a guild's name and, on a tap, closes itself and runs the stored join or details action.
 * Initialize supplies both; an empty one just closes the popover.
 */
#include "game/social/guilds/ui/GuildPopoverUIController.h"

#include "engine/ui/RectTransform.h"
#include "game/foundation/GameOperationsDirector.h"
#include "game/foundation/ui/OptionalWidgets.h"
#include "game/social/guilds/GuildSummaryData.h"

namespace vm {
namespace {

/// Long enough for the names to have been measured.
constexpr float kLayoutDelaySeconds = 0.01f;

}  // namespace

VM_DESCRIBE(GuildPopoverUIController, PCGBehaviour) {
    VM_FIELDS(ParentView, GuildNameTexts);
    VM_ACTIONS(ForceHideView, JoinGuild, ViewDetails);
}

void GuildPopoverUIController::Initialize(const GuildSummaryData& guild, Action onJoin,
                                          Action onViewDetails) {
    joinGuildAction = std::move(onJoin);
    viewDetailsAction = std::move(onViewDetails);
    ShowPlainText(GuildNameTexts, guild.Name);
    // Put off so that the layout is computed from the new name; done at once, it could still use
    // the old size.
    GameOperationsDirector::inst->DelayedAction(
        GetObject(), kLayoutDelaySeconds,
        {this, [this] { RectTransform::Of(GetObject())->RebuildLayout(); }});
}

void GuildPopoverUIController::ForceHideView() {
    if (ParentView) ParentView->SetActive(false);
}

void GuildPopoverUIController::JoinGuild() {
    // Hidden first, so the popover doesn't stay over whatever the action opens.
    ForceHideView();
    if (joinGuildAction) joinGuildAction();
}

void GuildPopoverUIController::ViewDetails() {
    ForceHideView();
    if (viewDetailsAction) viewDetailsAction();
}

}  // namespace vm
