/*
 * Turns spawn messages into pawns, projectiles, orbitals, loot and perks. Much of it runs as
 * routines that wait for assets, so the maps carry the state in between: a null entry in entityMap
 * reserves an id until RegisterWhenLoaded fills it, and one in projectileMap marks a shot fired
 * before its load was done. News that overtakes a load, such as perks to apply or a projectile's
 * end, is kept and acted on at registration. What a routine needs may be gone after a wait, hence
 * the repeated checks.
 */
#include "game/match/MatchController.h"

#include "core/Text.h"
#include "game/combat/definitions/EnemySO.h"
#include "game/combat/definitions/OrbitalSO.h"
#include "game/combat/definitions/PerkSO.h"
#include "game/combat/presentation/EnemyPawn.h"
#include "game/combat/presentation/PlayerPawn.h"
#include "game/combat/presentation/ProjectilePawn.h"
#include "game/combat/presentation/TextFloatFx.h"
#include "game/combat/presentation/dungeon/Pickups.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/GameOperationsDirector.h"
#include "game/foundation/util/GameUtils.h"
#include "game/match/MatchSupport.h"
#include "game/match/connection/InternalReplay.h"
#include "game/player/PlayerManager.h"

namespace vm {
namespace {

// Heights never travel.
constexpr float kPowerupHeight = 0.5f;
constexpr float kPointsTextHeight = 2;

constexpr float kPowerupLifetime = 30;
constexpr float kPowerupFlingForce = 30;

/// For the messages whose "x" and "z" are plain units.
Vec3 PlainPosition(const Dict& message, float height) {
    return {message.At("x").AsFloat(), height, message.At("z").AsFloat()};
}

bool IsSignedInUser(const std::string& uid) {
    return uid == (PlayerManager::inst ? PlayerManager::inst->GetUID() : "DEBUG_UID");
}

}  // namespace

void MatchController::HandleSpawnEntities(const Dict& message) {
    for (const Value& entry : message.At("e").AsList()) {
        const Dict data = entry.AsDict();
        const std::string id = GetIdFromData(data);
        const std::string kind = data.GetString("t");
        // Checked before the id is reserved, so that an unknown kind leaves no entry behind. The
        // throw also ends the loop: entries before it are spawned, those after it are not.
        if (kind != "e" && kind != "p") throw Error("Trying to spawn unrecognized entity type: {}", kind);
        // The null entry reserves the id during the load. Whoever removes it in the meantime
        // cancels the spawn, as RegisterWhenLoaded then destroys the pawn.
        if (!entityMap.emplace(id, nullptr).second) throw Error("Entity {} was spawned twice", id);

        if (kind == "e") {
            StartRoutine(SpawnEnemy(id, data));
        } else {
            SpawnLineupPlayer(id, data);
        }
    }
}

Routine MatchController::SpawnEnemy(std::string id, Dict spawnData) {
    // The ticks that pass during the loads are merged into it. A recorder may still hold the message itself.
    const Dict data = spawnData.Clone();
    entityInitialStateMap[id] = data;

    const std::string address = data.GetString("p");
    const auto config = co_await LoadOrComplain<const EnemySO>(
        address, fmt::format("Unable to find/load config '{}'", address));
    // The entity may have left during the first load, in which case the template isn't worth
    // fetching.
    if (config && entityMap.contains(id)) {
        const std::string templateAddress = kEnemyTemplateFolder + config->template_;
        const auto original = co_await LoadOrComplain<GameObject>(
            templateAddress,
            fmt::format("Unable to load enemy '{}' at {}", config->template_, templateAddress));
        if (original) {
            // The config is set before HandleEntitySpawn calls Initialize on the pawn. A pawn that
            // is no EnemyPawn makes the cast throw, which is caught and logged there.
            HandleEntitySpawn(original.Asset(), data, Unowned([config](DynamicPawn& pawn) {
                                  dynamic_cast<EnemyPawn&>(pawn).enemyConfig = config.Asset();
                              }));
        }
    }
    // Reached on failed loads too, so no state is left collecting for an enemy that will not come.
    entityInitialStateMap.erase(id);
}

void MatchController::SpawnLineupPlayer(const std::string& id, const Dict& data) {
    Template<GameObject> original = TemplateOfOtherPlayer(data);
    // The player's own id overrides the choice by team; in a replay it gets a template of its own.
    if (IsPlayer(id)) {
        isReplayPlayerPawn = InternalReplayNetworkController::IsReplaying();
        original = isReplayPlayerPawn ? replayPlayerTemplate : playerTemplate;
    }
    const Ref<PlayerPawn> player = HandleEntitySpawn(original, data).As<PlayerPawn>();
    if (!player) return;
    player->isMatchStarted = IsMatchStarted;
    if (IsPlayer(id) || IsSignedInUser(player->playerUid)) {
        cachedPlayer.Read(data);
        myPlayerPawn = player;
    }
    // handleVictoryScreenSetup later goes through this list to mark the players as finished.
    playerList.push_back(player);
}

void MatchController::HandlePlayerJoined(const Dict& message) {
    const Dict data = message.At("player").AsDict();
    const std::string id = GetIdFromData(data);
    Log::Info("GS: Player Joined: {}", id);
    // emplace keeps an entry that is there already; a new id gets the null that RegisterWhenLoaded
    // insists on.
    entityMap.emplace(id, nullptr);
    cachedPlayer.Read(message);
    // Someone else is spawned straight away, the signed-in user only while myPlayerPawn is empty,
    // so a join for a hero already on the field adds no second one.
    if (!IsSignedInUser(data.GetString("uid"))) {
        HandleEntitySpawn(TemplateOfOtherPlayer(data), data);
    } else if (!myPlayerPawn) {
        HandleEntitySpawn(playerTemplate, data);
    }
}

Template<GameObject> MatchController::TemplateOfOtherPlayer(const Dict& data) const {
    return IsMyTeam(data.GetInt("tm")) ? otherPlayerTemplate : enemyPlayerTemplate;
}

// Creates and initializes the pawn at once, but leaves entityMap to RegisterWhenLoaded, which
// waits for the assets. Failures are logged with the spawn data and go no further, so callers have
// to expect null, the result when Instantiate throws.
Ref<DynamicPawn> MatchController::HandleEntitySpawn(const Template<GameObject>& original, const Dict& data,
                                                    const Callback<void(DynamicPawn&)>& prepPawn) {
    const std::string id = GetIdFromData(data);
    ServerPose pose;
    pose.Read(data);
    Ref<DynamicPawn> pawn;
    try {
        pawn = Instantiate(original, Vec3(pose.X, 0, pose.Z), Quat(), objectPoolContainer)
                   ->GetComponent<DynamicPawn>();
        prepPawn(*pawn);
        entityInitialAllocationCompleteMap[id] = pawn;
        pawn->Initialize(data);
        pawn->SetInSameRoom(InSameRoomAsPlayer(pawn->GetRoomId()));
        StartRoutine(RegisterWhenLoaded(id, pawn));
    } catch (const std::exception& failure) {
        GameUtils::LogException(
            failure, fmt::format("Exception creating entity {} at location ({}, 0, {})", id, pose.X, pose.Z));
        GameUtils::LogDev(fmt::format("Dumping entity spawn data: {}", Value(data)));
    }
    return pawn;
}

Routine MatchController::RegisterWhenLoaded(std::string id, Ref<DynamicPawn> pawn) {
    try {
        co_await pawn->LoadAssets();
    } catch (const std::exception& failure) {
        GameUtils::LogException(failure, "Failed to load entity " + id);
        co_return;
    }
    if (!pawn) co_return;
    Log::Debug("Registering entity {} as {}", id, pawn->Name());
    // A removed id, or one already noted as dead, means that the entity ended before it was ready:
    // the pawn goes, and the map isn't touched.
    if (!entityMap.contains(id) || deadEntityIds.contains(id)) {
        Destroy(pawn->GetObject());
        co_return;
    }
    entityMap[id] = pawn;
    if (pawn->IsPlayerPawn()) {
        // extract hands over the perks that HandlePlayerPerkApply kept for this id and removes
        // them, so they are applied once.
        if (auto kept = playerPerkPathsToApplyOnLoad.extract(id))
            applyPlayerPerksByPaths(pawn, kept.mapped());
    }
    // Comes last, so that entityMap already holds the pawn when its first actions run.
    pawn->ProcessInitialActions();
}

void MatchController::HandleSpawnProjectiles(const Dict& message) {
    for (const Value& entry : message.At("e").AsList()) {
        const Dict data = entry.AsDict();
        const std::string ownerId = GetIdFromData(data, "o");
        // A reserved id counts as known even with a null pawn, so a shot can start loading
        // alongside its owner; SpawnProjectile looks for the actual pawn afterwards.
        const bool isOwnerKnown = entityMap.contains(ownerId) || interactablesMap.contains(ownerId);
        if (isOwnerKnown && !data.GetString("p").empty()) StartRoutine(SpawnProjectile(data));
    }
}

Routine MatchController::SpawnProjectile(Dict data) {
    const std::string id = GetIdFromData(data);
    const std::string ownerId = GetIdFromData(data, "o");
    const std::string address = data.GetString("p");
    const auto original = co_await LoadOrComplain<ProjectilePawn>(
        address,
        fmt::format("Unable to load projectile '{}' of owner {}, kind {}", address, ownerId, data["t"]));
    // Looked up after the load, since the owner may have been registered or lost in the meantime.
    const Ref<BasePawn> owner = FindProjectileOwner(ownerId);
    if (!original || !owner) co_return;

    const Ref<ProjectilePawn> projectile = Instantiate(original.Asset(), objectPoolContainer);
    GameOperationsDirector::inst->FixupAudioSource(projectile->GetObject());
    // Stays hidden until RevealProjectile, which runs on registration if the shot has been fired
    // already and otherwise from MakeProjectileVisible.
    projectile->GetObject()->SetActive(false);
    projectile->Initialize(data, owner, owner->teamColor);
    RegisterProjectile(id, projectile);
}

void MatchController::RegisterProjectile(const std::string& id, const Ref<ProjectilePawn>& projectile) {
    // The end can be known before the load is done; the projectile is then destroyed right away
    // with the recorded hit, and never gets a listener.
    if (auto ended = autoDestroyProjectiles.extract(id)) {
        return DestroyProjectile(id, *projectile, ended.mapped().GetBool("wasHit"));
    }
    RegisterPositionListener(id, projectile);
    // Has to be asked before the assignment below, which creates the entry in any case.
    const bool wasFired = projectileMap.contains(id);
    projectileMap[id] = projectile;
    if (wasFired) RevealProjectile(*projectile);
}

void MatchController::MakeProjectileVisible(const std::string& entityId, Vec3 startPosition,
                                            bool skipAttach) {
    const auto [entry, isFirstNews] = projectileMap.emplace(entityId, nullptr);
    // First news of an id that isn't loaded: the null left by emplace is what RegisterProjectile
    // reads as already fired, and it does the revealing.
    if (isFirstNews) return;
    const Ref<ProjectilePawn> projectile = entry->second;
    if (!projectile) {
        projectileMap.erase(entry);
        return;
    }
    // Moved before it is shown, so that it isn't seen at its old place.
    if (!skipAttach) projectile->StartAtAttachPoint(startPosition);
    RevealProjectile(*projectile);
}

// A shot in the other room is made visible but stays inactive; EnsureEntitiesInRightRoom activates
// it if the player goes there.
void MatchController::RevealProjectile(ProjectilePawn& projectile) const {
    projectile.MakeVisible();
    projectile.GetObject()->SetActive(InSameRoomAsPlayer(projectile.GetRoomId()));
}

void MatchController::SpawnProjectileHitFx(const std::string& projectileEntityId,
                                           const Ref<GameObject>& attachPoint) {
    const auto found = projectileMap.find(projectileEntityId);
    if (found != projectileMap.end() && found->second) found->second->SpawnHitFlash(attachPoint);
}

void MatchController::HandleOrbitalSpawn(const Dict& message) {
    if (const Ref<DynamicPawn> owner = FindRegistered(GetIdFromData(message))) {
        StartRoutine(AddOrbital(owner, message.GetString("p"), message.GetFloat("o")));
    }
}

Routine MatchController::AddOrbital(Ref<DynamicPawn> owner, std::string address, float offset) {
    const auto orbital =
        co_await LoadOrComplain<const OrbitalSO>(address, "Unable to find/load OrbitalSO at " + address);
    // The owner is checked again, as it may be gone by the time the asset is in.
    if (orbital && owner) owner->AddOrbital(orbital.Asset(), offset);
}

void MatchController::HandleXPSpawn(const Dict& message) {
    if (!LootSpawnerTemplate) return;
    GameOperationsDirector& director = *GameOperationsDirector::inst;
    const int layer = message.At("l").AsInt();
    const float expiry = message.At("t").AsFloat();
    int unplaced = message.At("xp").AsInt();
    if (const Ref<GameObject> spawner =
            director.Spawn(LootSpawnerTemplate, PlainPosition(message, 0), GetObject()->Rotation(), layer)) {
        // Initialize returns the XP it has left over. With 50 XP and 8 returned, the player is
        // credited 8 directly; without a spawner it is all 50.
        unplaced = spawner->GetComponent<LootSpawner>()->Initialize(unplaced, layer, expiry);
        director.Despawn(spawner);
    }
    if (unplaced > 0 && myPlayerPawn) myPlayerPawn->CollectXP(unplaced);
}

void MatchController::HandlePowerupSpawn(const Dict& message) {
    GameOperationsDirector& director = *GameOperationsDirector::inst;
    const bool replacesTeamPowerups = message.GetBool("inv");
    // Old team powerups go first; done after the loop, this would remove the new ones too.
    if (replacesTeamPowerups) DespawnTeamPowerups();

    for (const Value& entry : message.At("p").AsList()) {
        const Dict data = entry.AsDict();
        const std::string id = data.GetString("i");
        const std::string kind = data.GetString("t");
        const Template<GameObject> original = TemplateOfPowerup(kind);
        if (!original) continue;

        const Ref<GameObject> pickup =
            director.Spawn(original, PlainPosition(data, kPowerupHeight), Quat(), message.At("l").AsInt());
        if (!pickup) {
            if (myPlayerPawn) myPlayerPawn->CollectPowerup(id, kind);
            return;
        }
        const Ref<Doober> doober = pickup->GetComponent<Doober>();
        if (message.GetBool("f")) doober->Fling(kUp * kPowerupFlingForce);
        doober->id = id;
        doober->Initialize(kPowerupLifetime);
        if (replacesTeamPowerups) teamPowerups.emplace_back(doober, id);
    }
}

void MatchController::DespawnTeamPowerups() {
    for (const auto& [doober, id] : std::exchange(teamPowerups, {})) {
        // One that was collected or has expired may be out of its pool again as another powerup.
        if (doober && doober->id == id) GameOperationsDirector::inst->Despawn(doober->GetObject());
    }
}

Template<GameObject> MatchController::TemplateOfPowerup(std::string_view kind) const {
    if (kind == "s") return powerupDooberSmallTemplate;
    if (kind == "b") return powerupDooberBigTemplate;
    if (kind == "t") return powerupDooberTeamTemplate;
    // An empty template makes HandlePowerupSpawn skip the entry.
    return {};
}

void MatchController::HandleTournamentPoints(const Dict& message) {
    const int points = message.GetInt("tp");
    if (points <= 0 || !myPlayerPawn || !myPlayerPawn->tournamentPointsFloat) return;
    const Ref<DynamicPawn> carrier = FindRegistered(GetIdFromData(message));
    // The text appears at the carrier's hpBarTransform if the carrier is registered, else at the
    // message's own x and z, 2 units up.
    const Vec3 position =
        carrier ? carrier->hpBarTransform->Position() : PlainPosition(message, kPointsTextHeight);
    if (const Ref<GameObject> text = GameOperationsDirector::inst->Spawn(
            myPlayerPawn->tournamentPointsFloat, position, Quat(), message.At("l").AsInt())) {
        text->GetComponent<TextFloatFx>()->Initialize(Text::FormatNumber(points, "n0"));
    }
}

void MatchController::HandlePlayerPerkChoice(const Dict& message) {
    if (const Ref<DynamicPawn> pawn = FindRegistered(GetIdFromData(message))) {
        StartRoutine(
            AddPerk(pawn, message.GetString("p"), [] { EventManager::TriggerEvent("AbilityLoaded"); }));
    }
}

void MatchController::HandlePlayerPerkApply(const Dict& message) {
    for (const Value& entry : message.At("pperks").AsList()) {
        const std::string id = GetIdFromData(entry.AsDict());
        const std::vector<std::string> paths = entry["p"].AsList().ToStrings();
        if (const Ref<DynamicPawn> pawn = FindRegistered(id)) {
            applyPlayerPerksByPaths(pawn, paths);
        } else {
            // Added to what is there, so several messages before registration add up: [a] and then
            // [b, c] leave three paths to apply.
            std::ranges::copy(paths, std::back_inserter(playerPerkPathsToApplyOnLoad[id]));
        }
    }
}

void MatchController::applyPlayerPerksByPaths(const Ref<DynamicPawn>& pawn,
                                              const std::vector<std::string>& paths) {
    // Each path has its own routine, so a slow load holds up no other, and the perks may be added
    // in another order than listed.
    for (const std::string& path : paths) StartRoutine(AddPerk(pawn, path, {}));
}

Routine MatchController::AddPerk(Ref<DynamicPawn> pawn, std::string path, Action onAdded) {
    const auto perk = co_await LoadOrComplain<const PerkSO>(path, "Perks failed to load.");
    if (!perk || !pawn) co_return;
    co_await pawn->AddPerkAsync(perk.Asset());
    // AddPerkAsync has to finish first, so that listeners of AbilityLoaded find the perk in place.
    onAdded();
}

}  // namespace vm
