/*
 * Picks the colour of a friend or a foe and applies it to a pawn's renderers, to a parent object's
 * effects or to HUD graphics. The first two ask the match which side the pawn is on; the graphics
 * use a field. Without a pawn or a match the answer is foe. Colours are written only when these
 * methods run, so a change of the colour-blind setting shows at the next run.
 */
#include "game/combat/presentation/TeamColorizer.h"

#include "engine/render/Renderable.h"
#include "game/combat/presentation/EnemyPawn.h"
#include "game/foundation/GameOperationsDirector.h"
#include "game/foundation/util/GameUtils.h"
#include "game/match/GameSettings.h"
#include "game/match/MatchController.h"

namespace vm {
namespace {

bool IsFriend(const Ref<BasePawn>& pawn) {
    return pawn && MatchController::inst && MatchController::inst->IsMyTeam(pawn->team);
}

}  // namespace

VM_DESCRIBE(TeamPalette, PCGBehaviour) {
    VM_REQUIRED(teamColor, enemyColor);
}

Color TeamPalette::ColorOf(bool isFriendly) const {
    // Both lists need two entries, since at() throws beyond the end: a list of one colour fails as
    // soon as the colour-blind setting is on.
    return (isFriendly ? teamColor : enemyColor).at(GameSettings::COLORBLIND_ENABLED.IsOn() ? 1 : 0);
}

VM_DESCRIBE(TeamColorizer, TeamPalette) {}

void TeamColorizer::ColorEntity() {
    const Ref<GameObject> pawn = GetObject()->Parent();
    const bool isFriendly = IsFriend(pawn->GetComponent<BasePawn>());
    const Color color = ColorOf(isFriendly);
    for (const Ref<Renderable>& renderer :
         pawn->GetComponentsInChildren<Renderable>(Search::IncludeInactive)) {
        // Minimap renderers keep both their colour and their layer.
        if (renderer->Name().find("minimap") != std::string::npos) continue;
        std::string& layer = renderer->GetObject()->Layer;
        // Objects on the Default layer stay there but are still tinted below.
        if (layer != "Default") layer = isFriendly ? CharacterLayers::kFriendly : CharacterLayers::kHostile;
        renderer->SetColor("_Color_team", color);
    }
}

VM_DESCRIBE(TeamParticleColorizer, TeamPalette) {
    VM_FIELDS(applyOnEnable);
    VM_ACTIONS(Apply);
}

void TeamParticleColorizer::OnEnable() {
    if (applyOnEnable) Apply();
}

void TeamParticleColorizer::Apply() {
    const Ref<GameObject> parent = GetObject()->Parent();
    if (parent)
        GameOperationsDirector::ApplyTeamColor(parent, ColorOf(IsFriend(parent->GetComponent<EnemyPawn>())));
}

VM_DESCRIBE(TeamGraphicColorizer, TeamPalette) {
    VM_FIELDS(isFriendly);
    VM_REQUIRED(graphics);
}

void TeamGraphicColorizer::OnEnable() {
    for (const Ref<Graphic>& graphic : graphics) graphic->SetColor(ColorOf(isFriendly));
}

}  // namespace vm
