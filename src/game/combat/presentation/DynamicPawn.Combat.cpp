/*
 * Passes casts, hits, perks and statuses on to the helper objects that the pawn owns, and keeps
 * here what does not belong to one of them: places to attach effects, the colour flash and
 * floating text. Both attach point lookups go through one map, built on first use, and fall back
 * to the pawn's own object.
 */
#include "game/combat/presentation/DynamicPawn.h"

#include "engine/render/Renderable.h"
#include "game/combat/definitions/AbilitySO.h"
#include "game/combat/definitions/PerkVisualsController.h"
#include "game/combat/presentation/CastVisuals.h"
#include "game/combat/presentation/HitPresenter.h"
#include "game/combat/presentation/StatusVisuals.h"
#include "game/combat/presentation/TextFloatFx.h"
#include "game/foundation/GameOperationsDirector.h"

namespace vm {

// Copies the authored list into the map on the first call and hands out that same map from then
// on. Later edits to attachPoints are not picked up, so additions have to go into the returned
// map.
AttachPointMap& DynamicPawn::AttachPoints() const {
    if (!attachPointsDict) {
        attachPointsDict.emplace();
        for (const auto& [location, transform] : attachPoints) attachPointsDict->emplace(location, transform);
    }
    return *attachPointsDict;
}

Ref<GameObject> DynamicPawn::GetAttachPoint(AttachPointReferenceLocation location) const {
    const auto found = AttachPoints().find(location);
    // An entry without an object counts as missing too.
    return found != AttachPoints().end() && found->second ? found->second : GetObject();
}

Ref<GameObject> DynamicPawn::GetProjectileAttachPointForAbilityNdx(int abilityNdx) const {
    const auto config = GetAbilityFXConfig(abilityNdx);
    return config ? config->getProjectileAttachPointWithRefs(AttachPoints(), GetObject()) : GetObject();
}

void DynamicPawn::AttachAdditionalProjectileFx(int abilityNdx, const Ref<GameObject>& parent) const {
    Perks().AttachAdditionalProjectileFx(abilityNdx, parent, teamColor, room);
}

Task<Ptr<LoadedPerk>> DynamicPawn::AddPerkAsync(const Asset<PerkSO>& perk) const {
    return Perks().AddPerkAsync(perk);
}

void DynamicPawn::PlayCastAbilityVisuals(int abilityNdx, float castTime) const {
    casts->PlayCast(abilityNdx, castTime);
}

void DynamicPawn::PlayPredictedImpactEffects(const Asset<AbilitySO>& ability, int abilityNdx) const {
    if (ability) casts->PredictExecuteEffect(*ability, abilityNdx);
}

void DynamicPawn::OnHit(const Template<GameObject>& hitFx, const Ref<BasePawn>& source,
                        const Hit& hit) const {
    hits->Show(hitFx, source, hit);
}

void DynamicPawn::PlayPredictedImpact(const Ref<BasePawn>& source) const {
    hits->ShowPredicted(*source);
}

void DynamicPawn::ImpactFlash(Color color, float seconds) const {
    SetFlashColor(color);
    // The colour stays on the materials until this delayed call clears it. After drops the call
    // once the pawn is gone, which the captured pointer relies on.
    After(seconds, {this, [this] { SetFlashColor(kClear); }});
}

void DynamicPawn::SetFlashColor(Color color) const {
    for (const Ref<Renderable>& material : materials) {
        if (material) material->SetColor("_Flash_color", color);
    }
}

Ref<TextFloatFx> DynamicPawn::ShowFloatingText(const Template<GameObject>& style,
                                               const std::string& text) const {
    const auto instance =
        GameOperationsDirector::inst->Spawn(style, hpBarTransform->Position(), Quat(), room);
    if (!instance) return nullptr;
    // A style has to carry a TextFloatFx, since the component is used straight away.
    const Ref<TextFloatFx> floating = instance->GetComponent<TextFloatFx>();
    floating->Initialize(text);
    return floating;
}

void DynamicPawn::ForgetStatusVisual(const Ref<StatusFx>& visual) const {
    statuses->Forget(visual);
}

}  // namespace vm
