/*
 * Applies the server's state messages to the pawns, portals, spawners, interactables and
 * projectiles of the match, and answers questions about them. HandleStateUpdate guards ApplyState,
 * which takes the sections of a message in a fixed order and hands each entity to UpdateEntity.
 * The registries are keyed by the decimal text of the server's ids, and an entry in entityMap with
 * an empty Ref stands for an entity whose pawn is not there yet. State that comes for such an
 * entity is merged or kept until the pawn can take it. The local player's state also feeds the
 * prediction controllers and the optional network shadow.
 */
#include "game/match/MatchController.h"

#include <limits>

#include "game/combat/presentation/EnemyPawn.h"
#include "game/combat/presentation/PlayerPawn.h"
#include "game/combat/presentation/ProjectilePawn.h"
#include "game/combat/presentation/dungeon/InteractablePawn.h"
#include "game/combat/presentation/dungeon/MapObjects.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/GameOperationsDirector.h"
#include "game/foundation/util/GameUtils.h"
#include "game/match/MatchCameras.h"
#include "game/match/MatchSupport.h"
#include "game/match/control/PlayerControlManager.h"
#include "game/match/control/PlayerPredictionController.h"
#include "game/match/ui/MatchUIController.h"

namespace vm {
namespace {

/// After this many state messages in a row have failed, the client asks for a fresh start.
constexpr int kMaxStateExceptions = 6;
/// An id that the server never gives out.
constexpr int kShadowId = std::numeric_limits<int>::max();
// How long an ended projectile still flies. One that is hidden may yet be fired by its owner's animation.
constexpr float kShownProjectileEndDelay = 0.1f;
constexpr float kHiddenProjectileEndDelay = 0.3f;

// Gives an empty Ref both for an unknown id and for an id registered without an object, so code
// that must tell the two apart asks the map itself with contains. The Ref is returned by value and
// stays usable when the entry is erased afterwards.
template <class T>
Ref<T> Lookup(const ById<Ref<T>>& registry, std::string_view id) {
    const auto found = registry.find(id);
    return found == registry.end() ? Ref<T>() : found->second;
}

}  // namespace

// A key that the state lacks leaves its field alone, so the pose carries its last known values
// across partial states.
void MatchController::ServerPose::Read(const Dict& state) {
    state.TryGetFixedNumber("x", X);
    state.TryGetFixedNumber("z", Z);
    state.TryGetFixedNumber("lx", LookX);
    state.TryGetFixedNumber("lz", LookZ);
}

// Only failures that escape ApplyState count here; a bad entity is caught inside it. Five failures
// and then a good message bring the counter back to 0. The sixth failure in a row asks for a
// reconnect, and so does each further one until a message succeeds or a new join resets the
// counter.
void MatchController::HandleStateUpdate(const Dict& message) {
    try {
        ApplyState(message);
        stateExceptions = 0;
    } catch (const std::exception& failure) {
        GameUtils::LogException(failure, "Exception Parsing State Update");
        if (++stateExceptions >= kMaxStateExceptions) HandleReconnectRequest();
    }
}

void MatchController::ApplyState(const Dict& message) {
    // Read before anything else, so that a message with unreadable progress fails while the match
    // is still unchanged.
    const MatchProgress progress = ReadProgress(message);
    uiController->NotifyStartStateUpdate();
    UpdateSpawners(message.GetList("s"));
    UpdatePortals(message.GetList("b"));
    UpdateInteractables(message.GetList("i"));

    for (const Value& entry : message.At("e").AsList()) {
        const Dict state = entry.AsDict();
        const std::string id = GetIdFromData(state);
        // Caught for each entity, so that one bad entry does not cost the others their update, nor
        // the deaths and projectile ends that follow the loop.
        try {
            UpdateEntity(id, state, progress);
        } catch (const std::exception& failure) {
            GameUtils::LogException(failure,
                                    fmt::format("Entity Had a Parse Error {} ({})", state["t"], entry));
        }
    }
    // Deaths follow the entity updates, so a pawn has taken the state and actions of this same
    // message before SetupDeath runs on it.
    for (const Value& id : message.GetList("f")) StartDeath(std::to_string(id.AsInt()));
    for (const Value& record : message.GetList("c")) EndProjectile(record.AsDict());
}

// The two team lists are replaced together, and only when "t" is present; other messages reuse the
// cached ones. A message with "t" must therefore come before the first one without it, and the
// join must have set teamId, which picks the entry for each side.
MatchProgress MatchController::ReadProgress(const Dict& message) {
    if (message.Contains("t")) {
        cachedTeamProgress = message.At("p").AsList();
        cachedTeamTiers = message.At("t").AsList();
    }
    MatchProgress progress;
    progress.Tier = cachedTeamTiers[teamId].AsInt();
    progress.TierProgress = cachedTeamProgress[teamId].AsFixedNumber();
    progress.OtherTier = cachedTeamTiers[GetOtherTeam()].AsInt();
    progress.OtherTierProgress = cachedTeamProgress[GetOtherTeam()].AsFixedNumber();
    progress.ReadPlayerFacingProgress(message, teamId);
    return progress;
}

void MatchController::UpdateSpawners(const List& states) const {
    for (const Value& entry : states) {
        const Dict state = entry.AsDict();
        if (const auto spawner = Lookup(spawnerMap, GetIdFromData(state))) spawner->UpdateNetworkState(state);
    }
}

/// The server tells of every portal in every state, so only one that was closed before is news, and so is the
/// closing of the last one that the player could take.
void MatchController::UpdatePortals(const List& states) const {
    // Taken before the loop, because the updates overwrite IsActive and the closing could no
    // longer be noticed afterwards.
    const bool wasHomePortalOpen = IsHomePortalOpen();
    std::vector<Ref<Portal>> closed;
    for (const Value& entry : states) {
        const Dict state = entry.AsDict();
        if (const auto portal = Lookup(portalMap, GetIdFromData(state))) {
            // Remembers the portals that were inactive before their update. If A was open and B
            // closed, and the state opens both, only B is in the list, and its IsActive is now
            // true. Several portals opening in one state still give a single notification.
            if (!portal->IsActive) closed.push_back(portal);
            portal->UpdateNetworkState(state);
        }
    }
    for (const auto& [id, portal] : portalMap) {
        if (portal) portal->UpdateVisuala();
    }
    if (std::ranges::any_of(closed, &Portal::IsActive)) uiController->HandlePortalActivated();
    if (wasHomePortalOpen && !IsHomePortalOpen()) uiController->HandlePortalsClosed();
}

bool MatchController::IsHomePortalOpen() const {
    return std::ranges::any_of(portalMap, [this](const auto& entry) {
        const Ref<Portal>& portal = entry.second;
        return portal && portal->IsActive && IsHomeRoom(portal->roomId);
    });
}

void MatchController::UpdateInteractables(const List& states) const {
    for (const Value& entry : states) {
        const Dict state = entry.AsDict();
        const std::string id = GetIdFromData(state);
        if (const auto interactable = Lookup(interactablesMap, id)) {
            interactable->UpdateNetworkState(state, ActionQueueEntry::ExpandActionQueue(state));
        } else if (const auto pending = pendingInteractablesMap.find(id);
                   pending != pendingInteractablesMap.end()) {
            // The object is not there yet, so the state goes into the data kept for this id.
            pending->second.SetAll(state);
        }
    }
    for (const auto& [id, interactable] : interactablesMap) {
        if (interactable) interactable->UpdateVisuala();
    }
}

// A registered pawn takes the state and its actions at once, and its stats listeners are told
// afterwards, so they read the values just cached on the pawn. Without a pawn, the state is merged
// into the stored initial state and the actions are kept. Position listeners are served either
// way, since they need only the state.
void MatchController::UpdateEntity(const std::string& id, const Dict& state, const MatchProgress& progress) {
    const ActionQueue actions = ActionQueueEntry::ExpandActionQueue(state);
    const Ref<DynamicPawn> pawn = FindRegistered(id);
    if (pawn) {
        pawn->UpdateNetworkState(state, actions);
        const bool isInvader = !IsMyTeam(pawn->team) && IsHomeRoom(pawn->GetRoomId());
        if (isInvader && state.Contains("pt") && state.GetString("t") == "p") {
            uiController->UpdateInvaderTimeRemaining(SecondsIn(state, "pt"));
        }
        NotifyStatsListeners(id, pawn, state, progress);
    } else {
        mergeInitialStateData(id, state);
        KeepForLoadingPawn(id, actions);
    }
    if (const auto listener = Lookup(positionListeners, id); listener && listener->IsValid()) {
        listener->UpdateNetworkPosition(state);
    }
    if (IsPlayer(id)) {
        UpdateLocalPlayer(pawn, state);
        UpdateNetworkShadow(state, actions);
        // A registered pawn has had this tick already, and must not play its actions twice.
        if (isReplayPlayerPawn && myPlayerPawn && !pawn) myPlayerPawn->UpdateNetworkState(state, actions);
    }
}

// The pawn must not be empty, and must already have taken this state, because the charges and
// cooldowns are read from its cached fields and not from the message. The respawn times are filled
// in only for a dead pawn whose state carries "tr".
void MatchController::NotifyStatsListeners(const std::string& id, const Ref<DynamicPawn>& pawn,
                                           const Dict& state, const MatchProgress& progress) const {
    const auto listeners = statsListeners.find(id);
    if (listeners == statsListeners.end()) return;

    NetworkStats stats{.Progress = progress,
                       .Ability = {pawn->cacheMaxAbilityCharges, pawn->cacheAbilityCharges,
                                   static_cast<float>(pawn->cacheAbilityCooldown),
                                   static_cast<float>(pawn->cacheCooldownTime)},
                       .Potion = {pawn->cacheMaxPotionCharges, pawn->cachePotionCharges,
                                  static_cast<float>(pawn->cachePotionCooldown),
                                  static_cast<float>(pawn->cachepotionMaxCooldown)}};
    if (!pawn->IsAlive() && state.Contains("tr")) {
        stats.TimeToRespawn = SecondsIn(state, "tr");
        stats.RespawnTime = SecondsIn(state, "rt");
    }
    // A copy, since a listener's hooks may end the match.
    for (const auto& listener : std::vector(listeners->second)) {
        if (listener && listener->IsValid()) listener->UpdateNetworkStats(pawn, stats);
    }
}

void MatchController::UpdateLocalPlayer(const Ref<DynamicPawn>& pawn, const Dict& state) {
    if (!IsPlayerInHomeRoom() && state.Contains("pt")) {
        uiController->UpdatePortalTimeRemaining(SecondsIn(state, "pt"));
    }
    // Prediction is given -1 as the speed when the state has no "sp".
    float speed = -1;
    state.TryGetFixedNumber("sp", speed);
    const int ticks = state.GetInt("tc");
    // False while the player's pawn is still loading, whatever the server says of its charges.
    const bool isAbilityAvailable = pawn && pawn->cacheAbilityCharges > 0;
    cachedPlayer.Read(state);
    for (const Ref<PlayerPredictionController>& prediction : predictionControllers) {
        if (!prediction) continue;
        prediction->ReceiveNetworkUpdate(ticks, cachedPlayer.X, cachedPlayer.Z, cachedPlayer.LookX,
                                         cachedPlayer.LookZ, speed, isAbilityAvailable);
    }
}

void MatchController::UpdateNetworkShadow(const Dict& state, const ActionQueue& actions) {
    if (!enableNetworkShadow) {
        if (networkShadowPawn) RemoveNetworkShadow();
        return;
    }
    // The id is replaced in a clone, because the caller goes on to use the original state for the
    // local player.
    const Dict shadowState = state.Clone();
    shadowState.Set("id", kShadowId);
    if (!networkShadowPawn) {
        // The empty entry marks the id as spawned before the pawn exists, the same convention that
        // IsEntityLoading and KeepForLoadingPawn rely on. If the spawn gives no pawn, the next
        // state tries again.
        entityMap[GetIdFromData(shadowState)] = {};
        networkShadowPawn = HandleEntitySpawn(otherPlayerTemplate, shadowState);
    }
    if (networkShadowPawn) networkShadowPawn->UpdateNetworkState(shadowState, actions);
}

void MatchController::RemoveNetworkShadow() {
    entityMap.erase(std::to_string(kShadowId));
    if (networkShadowPawn) Destroy(networkShadowPawn->GetObject());
    networkShadowPawn = {};
}

/// A pawn that has been made and is still loading plays them once it is ready, so that no status that came
/// meanwhile is missing when its end comes.
void MatchController::KeepForLoadingPawn(const std::string& id, const ActionQueue& actions) const {
    // HandlePlayerLeave erases the id from entityMap but not from
    // entityInitialAllocationCompleteMap, so this check keeps actions from being stored for an
    // entity that has left.
    if (!entityMap.contains(id)) return;
    if (const auto pawn = Lookup(entityInitialAllocationCompleteMap, id))
        pawn->KeepActionsUntilReady(actions);
}

// Folds later states into the one an entity will start from. Plain keys take the newest value, but
// the actions under "q" are appended, since overwriting them would lose the earlier ones. With x =
// 1 and q = [a] stored, a state with x = 2 and q = [b] leaves x = 2 and q = [a, b]. Nothing
// happens for an id without stored state.
void MatchController::mergeInitialStateData(const std::string& id, const Dict& state) const {
    const auto found = entityInitialStateMap.find(id);
    if (found == entityInitialStateMap.end()) return;
    const Dict& stored = found->second;
    for (const auto& [key, value] : state) {
        if (key != "q") stored.Set(key, value);
    }
    for (const Value& action : state.GetList("q")) stored.EnsureList("q").Add(action);
}

void MatchController::StartDeath(const std::string& id) {
    // Recorded even when no pawn is registered, so the death is still known for an entity that is
    // loading.
    deadEntityIds.insert(id);
    const Ref<DynamicPawn> pawn = FindRegistered(id);
    if (!pawn) return;
    // The callback holds its own Ref to the pawn and a copy of the id, as it may run after this
    // call has returned. It switches the object off but leaves the entry in entityMap, so queries
    // over that map must test for living pawns themselves.
    pawn->SetupDeath({this, [this, id, pawn] {
                          if (InSameRoomAsPlayer(pawn->GetRoomId()) && pawn->IsReady()) {
                              EventManager::TriggerEvent("EnemyKilled", pawn->GetPawnName());
                          }
                          positionListeners.erase(id);
                          pawn->GetObject()->SetActive(false);
                      }});
}

// An end can arrive before its projectile is registered. The record is then kept in
// autoDestroyProjectiles under the id, and a second record for the same id throws, which fails the
// whole state message. For a known projectile, the end is carried out after a delay chosen by
// whether its object is active at this moment.
void MatchController::EndProjectile(const Dict& record) {
    const std::string id = GetIdFromData(record);
    const Ref<ProjectilePawn> projectile = Lookup(projectileMap, id);
    if (!projectile) {
        if (!autoDestroyProjectiles.emplace(id, record).second) throw Error("Projectile {} ended twice", id);
        return;
    }
    const bool wasHit = record.GetBool("wasHit");
    const Ref<GameObject>& object = projectile->GetObject();
    GameOperationsDirector::inst->DelayedAction(
        object, object->IsActiveSelf() ? kShownProjectileEndDelay : kHiddenProjectileEndDelay,
        {this, [this, id, projectile, wasHit] { DestroyProjectile(id, *projectile, wasHit); }});
}

// The id leaves both maps before OnDeath runs, so lookups made from there no longer find the
// projectile. The caller must hold a Ref of its own, because erasing the entry drops the one in
// the map.
void MatchController::DestroyProjectile(const std::string& id, ProjectilePawn& projectile, bool wasHit) {
    projectileMap.erase(id);
    positionListeners.erase(id);
    projectile.OnDeath(wasHit);
    Destroy(projectile.GetObject());
}

// The local player's own pawn is not destroyed here, though its entry and listeners are removed
// like those of others.
void MatchController::HandlePlayerLeave(const Dict& message) {
    const std::string id = GetIdFromData(message);
    if (const Ref<DynamicPawn> pawn = FindRegistered(id); pawn && !IsPlayer(id)) Destroy(pawn->GetObject());
    entityMap.erase(id);
    positionListeners.erase(id);
    statsListeners.erase(id);
}

// Gives an empty string when the key is absent. Ids arrive as integers and become decimal text, so
// 42 is looked up as "42".
std::string MatchController::GetIdFromData(const Dict& data, std::string_view key) {
    return data.Contains(key) ? std::to_string(data[key].AsInt()) : std::string();
}

// An empty result does not mean that the id is unknown: its pawn may still be loading.
Ref<DynamicPawn> MatchController::FindRegistered(std::string_view id) const {
    return Lookup(entityMap, id);
}

Ref<BasePawn> MatchController::GetEntityById(std::string_view id) const {
    if (const Ref<DynamicPawn> pawn = FindRegistered(id)) return pawn;
    return Lookup(interactablesMap, id);
}

// True from the moment an id is spawned until its pawn is registered; false for an id that was not
// spawned at all.
bool MatchController::IsEntityLoading(std::string_view id) const {
    // Spawned: its config may still be loading, before the pawn is even made.
    const bool isSpawned = entityMap.contains(id) || Lookup(entityInitialAllocationCompleteMap, id);
    return isSpawned && !FindRegistered(id);
}

// Also finds an owner that is made but not yet registered, which GetEntityById would miss.
Ref<BasePawn> MatchController::FindProjectileOwner(std::string_view id) const {
    if (const Ref<BasePawn> owner = GetEntityById(id)) return owner;
    return Lookup(entityInitialAllocationCompleteMap, id);
}

// An unknown id gives negative infinity and no error, so callers must test for it before
// calculating with the result.
Vec3 MatchController::GetPositionOfEntityById(std::string_view id) const {
    const Ref<BasePawn> entity = GetEntityById(id);
    return entity ? entity->GetObject()->Position() : Vec3(-std::numeric_limits<float>::infinity());
}

std::vector<Ref<EnemyPawn>> MatchController::EnemyEntities() const {
    std::vector<Ref<EnemyPawn>> enemies;
    for (const auto& [id, pawn] : entityMap) {
        if (Ref<EnemyPawn> enemy = pawn.As<EnemyPawn>()) enemies.push_back(std::move(enemy));
    }
    return enemies;
}

std::vector<Ref<EnemyPawn>> MatchController::GetPlayerOwnedEntitiesThatMatchConfigs(
    const std::vector<Asset<EnemySO>>& configs) const {
    std::vector<Ref<EnemyPawn>> owned = EnemyEntities();
    std::erase_if(owned, [&](const Ref<EnemyPawn>& enemy) {
        // Either sign of death is enough to drop a pawn, its own IsAlive or the server's
        // announcement in deadEntityIds.
        const bool isLiving = enemy->IsAlive() && !deadEntityIds.contains(enemy->EntityId);
        const bool isOwn = IsMyTeam(enemy->team) && enemy->MasterIsLocalPlayer();
        return !(isLiving && isOwn && InSameRoomAsPlayer(enemy->GetRoomId()) &&
                 std::ranges::count(configs, enemy->enemyConfig) > 0);
    });
    return owned;
}

std::vector<Ref<DynamicPawn>> MatchController::GetTargetablePawns() const {
    std::vector<Ref<DynamicPawn>> targetable;
    for (const auto& [id, pawn] : entityMap) {
        // Entries still loading are empty and must be ruled out first, before their fields are
        // read.
        if (pawn && pawn->health >= 1 && !pawn->isInvulnerable && !IsMyTeam(pawn->team) &&
            InSameRoomAsPlayer(pawn->GetRoomId()) && pawn != myPlayerPawn) {
            targetable.push_back(pawn);
        }
    }
    return targetable;
}

bool MatchController::IsAbilityAvailable() const {
    return myPlayerPawn && myPlayerPawn->cacheAbilityCharges > 0;
}

// Unlike the ability, a potion needs both a charge and a finished cooldown.
bool MatchController::IsPotionAvailable() const {
    return myPlayerPawn && myPlayerPawn->cachePotionCharges > 0 && myPlayerPawn->cachePotionCooldown <= 0;
}

// Listeners add up for an id, and the same one registered twice is told twice.
void MatchController::RegisterStatsListener(const std::string& id,
                                            const Ref<IStatsUpdateListener>& listener) {
    statsListeners[id].push_back(listener);
}

// Holds one listener for each id: a later registration replaces the earlier one.
void MatchController::RegisterPositionListener(const std::string& id,
                                               const Ref<IPositionUpdateListener>& listener) {
    if (id.empty()) return Log::Error("EntityId Null in RegisterPositionListeners");
    positionListeners[id] = listener;
}

void MatchController::RegisterPredictionController(const Ref<PlayerPredictionController>& controller) {
    predictionControllers.push_back(controller);
    inputManager->RegisterPredictionController(controller);
}

// An empty pawn turns the tracker back to PlayerProxy, so the group target is not left on an old
// one.
void MatchController::SetPlayerTarget(const Ref<BasePawn>& pawn) {
    PlayerTargetTracker->GroupTarget = pawn ? pawn->GetObject() : PlayerProxy;
}

}  // namespace vm
