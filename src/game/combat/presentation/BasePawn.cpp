/*
 * Gives a pawn its identity, place and team from the spawn data, finds its team colour once its
 * look is complete, and plays the two actions that are common to pawns. Initialize has to run
 * before effects are spawned, because room is handed on as their layer, and PostInitialization
 * before they can carry the team's tint. The ability lookups return none here and are virtual, so
 * GetAbilityFXConfig and the line impact that uses it depend on a subclass's override. An effect
 * whose template holds a BulletFx is spawned and launched, and another one is flashed in place.
 */
#include "game/combat/presentation/BasePawn.h"

#include "engine/animation/Animator.h"
#include "engine/render/Renderable.h"
#include "game/combat/definitions/AbilitySO.h"
#include "game/combat/presentation/ActionPlayback.h"
#include "game/combat/presentation/BulletFx.h"
#include "game/combat/presentation/TeamColorizer.h"
#include "game/foundation/GameOperationsDirector.h"
#include "game/foundation/util/GameUtils.h"
#include "game/match/MatchController.h"

namespace vm {
namespace {

/// The arguments of "il".
namespace Action_ImpactLine_V1 {
// The order is that of the entry's positional arguments, with coordinates in hundredths. The
// values 0, 100, 200, 400, 200 mean ability 0 and a line from (1, 0, 2) to (4, 0, 2).
enum { AbilityNdx, StartX, StartZ, EndX, EndZ };
}

/// What a projectile is revealed with when its owner has nowhere to start it from.
constexpr Vec3 kDetachedStart{0, 0.5f, 0};

Vec3 ReadFloorVector(const Dict& data, std::string_view xKey, std::string_view zKey) {
    Vec3 vector{0};
    data.TryGetFixedNumber(xKey, vector.x);
    data.TryGetFixedNumber(zKey, vector.z);
    return vector;
}

// An empty id never matches, which settles the question for a pawn without a master. While there
// is no MatchController the answer is false as well.
bool IsLocalPlayersId(const std::string& id) {
    return !id.empty() && MatchController::inst && MatchController::inst->IsPlayer(id);
}

}  // namespace

VM_DESCRIBE(BasePawn, PCGBehaviour) {
    VM_FIELDS(animator);
}

void BasePawn::Initialize(const Dict& data) {
    EntityId = std::to_string(data.GetInt("id"));
    GetObject()->SetPosition(ReadFloorVector(data, "x", "z"));
    GetObject()->SetLocalRotation(LookRotation(ReadFloorVector(data, "lx", "lz")));
    room = data.GetInt("rm");
    team = data.GetInt("tm");
}

void BasePawn::PostInitialization() {
    // Comes before the colour is read from the material below, so that a change the colorizer
    // makes to that property is picked up.
    if (const auto colorizer = GetComponentInChildren<TeamColorizer>()) colorizer->ColorEntity();
    renderers = GetComponentsInChildren<Renderable>();
    materials.clear();
    std::ranges::copy_if(renderers, std::back_inserter(materials), GameUtils::IsRendererOnCharacterLayer);
    // Without a renderer on the character layer the colour stays as it was.
    if (!materials.empty()) teamColor = materials.front()->GetColor("_Color_team");
}

bool BasePawn::IsLocalPlayer() const {
    return IsLocalPlayersId(EntityId);
}

bool BasePawn::MasterIsLocalPlayer() const {
    return IsLocalPlayersId(MasterEntityId);
}

Asset<AbilitySO> BasePawn::GetAbilityConfig(int) const {
    return nullptr;
}

Ptr<LoadedAbility> BasePawn::GetLoadedAbility(int) const {
    return nullptr;
}

// Goes through the virtual GetAbilityConfig, so a subclass need only override that one.
Ptr<AbilityFXConfig> BasePawn::GetAbilityFXConfig(int abilityNdx) const {
    const Asset<AbilitySO> ability = GetAbilityConfig(abilityNdx);
    return ability ? ability->FXConfig : nullptr;
}

bool BasePawn::TryHandleActionQueueItem(const ActionQueueEntry& entry) {
    if (entry.Type == "ps") {
        RevealProjectile(ActionArguments(entry));
    } else if (entry.Type == "il") {
        PlayLineImpact(ActionArguments(entry));
    } else {
        return false;
    }
    return true;
}

void BasePawn::RevealProjectile(const ActionArguments& args) const {
    const Ref<GameObject> start = GetProjectileAttachPointForAbilityNdx(args.Int("a"));
    // The last argument is true when there is no attach point, which tells the callee that the
    // position is only the fallback.
    MatchController::inst->MakeProjectileVisible(args.Id("p"), start ? start->Position() : kDetachedStart,
                                                 !start);
}

void BasePawn::PlayLineImpact(const ActionArguments& args) const {
    using namespace Action_ImpactLine_V1;
    const Vec3 start = args.Point(StartX, StartZ);
    const Vec3 end = args.Point(EndX, EndZ);
    if (const auto config = GetAbilityFXConfig(args.Entry.GetInteger(AbilityNdx))) {
        SpawnFXWithSourceAndDestination(config->onLineFxTemplate(), start, end);
    }
}

bool BasePawn::IsTravellingFx(const Template<GameObject>& effect) {
    return effect && effect->GetComponentInChildren<BulletFx>();
}

Ref<BulletFx> BasePawn::SpawnBullet(const Template<GameObject>& effect, Vec3 position, Quat rotation) const {
    const Ref<GameObject> instance = GameOperationsDirector::inst->Spawn(effect, position, rotation, room);
    return instance ? instance->GetComponentInChildren<BulletFx>() : nullptr;
}

void BasePawn::SpawnFXWithSourceAndDestination(const Template<GameObject>& effect, Vec3 source,
                                               Vec3 destination) const {
    const Quat facing = LookRotation(destination - source);
    if (!IsTravellingFx(effect)) {
        GameOperationsDirector::inst->SpawnFlashFx(effect, source, facing, teamColor, room);
    } else if (const Ref<BulletFx> bullet = SpawnBullet(effect, source, facing)) {
        bullet->Initialize(GetObject(), destination, teamColor, room);
    }
}

}  // namespace vm
