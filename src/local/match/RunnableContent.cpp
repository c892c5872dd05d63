// The content rule that refuses what the match server would pass over in silence.
#include "core/TypeInfo.h"
#include "engine/assets/ContentCheck.h"
#include "game/combat/definitions/AbilitySO.h"
#include "game/combat/definitions/InteractableSO.h"
#include "game/combat/definitions/OrbitalSO.h"
#include "game/combat/definitions/StatusEffectSO.h"
#include "game/match/Room.h"
#include "local/match/Effects.h"
#include "local/match/Perks.h"
#include "local/match/Shapes.h"
#include "local/match/Traps.h"

namespace vm {
namespace {

constexpr const char* kFolder = "Design";

void Refuse(const Definition& owner, std::string_view what) {
    // The report carries the address of the owning asset, so a problem deep in nested effects is
    // found under the asset that contains them.
    ReportContentProblem(owner.Address(), fmt::format("the match server does not run {}", what));
}

void CheckEffects(const Definition& owner, const EffectList& effects) {
    for (const Ptr<EffectConfig>& effect : effects) {
        // Empty entries are passed over. An effect without a targeting shape is accepted, as only
        // a shape that is there gets checked.
        if (!effect) continue;
        if (!Effects::CanRun(*effect)) Refuse(owner, effect->GetType().Name);
        const Ptr<TargetingConfig>& shape = effect->targeting;
        if (shape && !Shapes::CanResolve(*shape))
            Refuse(owner, shape->filter ? "filters" : shape->GetType().Name);
        // Child effects are checked under the same owner, to any depth. The descent ends only at
        // effects without children, so an effect must not contain itself.
        CheckEffects(owner, effect->ChildEffects());
    }
}

void CheckPerk(const PerkSO& perk) {
    if (!Perks::CanApply(perk)) Refuse(perk, perk.GetType().Name);
    // CanApply judges the perk by its kind alone, so the effects inside an ability modifier's
    // changes are checked separately.
    if (const auto* modifier = dynamic_cast<const AbilityModifyPerkSO*>(&perk)) {
        for (const auto& change : modifier->AllModifications()) CheckEffects(perk, change->AllEffects());
    }
}

void CheckTrap(const InteractableSO& trap) {
    if (!Traps::CanRun(trap)) Refuse(trap, "this activationType");
    // Both lists are checked, those in effects and those in activationEffects.
    CheckEffects(trap, JoinEffects({&trap.effects, &trap.activationEffects}));
}

bool AsksOnlyForAllMonsters(const RoomCondition& condition) {
    // Every other demand must be at its default: a room to be cleared that also sets
    // elapsedTimeSeconds to 30 fails. A field added to RoomCondition has to be tested here too, or
    // rooms that use it would pass.
    return condition.clearRoomSpawns && !condition.tutorialControlled && condition.spawnerKillCount == 0 &&
           condition.enemyKillCounts.empty() && condition.statusStackCount.IsDefault() &&
           condition.elapsedTimeSeconds == 0;
}

void CheckMap(const TierMapSO& map) {
    for (const RoomList& category : map.roomCategories) {
        for (const AssetReference<Room>& reference : category.roomTemplateRefs) {
            const Ref<Room> room = reference.Peek();
            // A reference for which Peek gives no room is passed over.
            if (room && !AsksOnlyForAllMonsters(room->ClearCondition))
                Refuse(map, "the ClearCondition of " + room->Name());
        }
    }
    for (const auto* statuses : {&map.playerEffects, &map.playerBotEffects, &map.opponentEffects,
                                 &map.enemyEffects, &map.mapEffects}) {
        // Each list that is not empty is reported on its own, so a map with two of them gets two
        // reports.
        if (!statuses->empty()) Refuse(map, "a map's own statuses");
    }
}

void RefuseUnknownKinds() {
    for (const auto& map : Assets::FindAll<TierMapSO>(kFolder)) CheckMap(*map);
    for (const auto& ability : Assets::FindAll<AbilitySO>(kFolder)) CheckEffects(*ability, ability->effects);
    for (const auto& status : Assets::FindAll<StatusEffectSO>(kFolder))
        CheckEffects(*status, status->statusEffects);
    for (const auto& orbital : Assets::FindAll<OrbitalSO>(kFolder)) CheckEffects(*orbital, orbital->effects);
    for (const auto& perk : Assets::FindAll<PerkSO>(kFolder)) CheckPerk(*perk);
    for (const auto& trap : Assets::FindAll<InteractableSO>(kFolder)) CheckTrap(*trap);
}

// Initialising this constant is what registers the rule; nothing here calls RefuseUnknownKinds
// directly.
const bool kRegistered = RegisterContentRule(&RefuseUnknownKinds);

}  // namespace
}  // namespace vm
