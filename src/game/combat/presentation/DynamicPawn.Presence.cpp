/*
 * Handles what shows that a pawn is there: health bars, target marks, orbitals, visibility and
 * death. Bars are created and filled from the spawn data, then refreshed from later state entries;
 * all updates reach them through one list, which for the local player also holds the HUD's bar.
 * Orbitals load in two asynchronous steps and are spaced anew as they arrive. Death runs from
 * SetupDeath through handleDeath to a delayed FinalizeDeath, guarded by two flags so that it
 * happens once until ResetDeath clears them.
 */
#include "game/combat/presentation/DynamicPawn.h"

#include "engine/animation/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "game/combat/definitions/AbilityVisualsSO.h"
#include "game/combat/definitions/OrbitalSO.h"
#include "game/combat/presentation/CastVisuals.h"
#include "game/combat/presentation/ForecastDisplay.h"
#include "game/combat/presentation/OrbitalController.h"
#include "game/combat/presentation/StatusVisuals.h"
#include "game/foundation/GameOperationsDirector.h"
#include "game/foundation/util/GameUtils.h"
#include "game/match/MatchController.h"
#include "game/match/ui/HPBarUIController.h"
#include "game/match/ui/MatchUIController.h"
#include "online/Sinks.h"

namespace vm {
namespace {

/// For a pawn whose health cannot be read.
constexpr int kFallbackHealth = 100;

/// As opposed to one that belongs to a piece of its look.
bool IsOwnEffect(const Renderable& renderer, const Ref<GameObject>& pawn) {
    // Accepts a renderer one or two levels below the pawn. One that sits deeper, or on the pawn
    // itself, is left alone.
    const Ref<GameObject> parent = renderer.GetObject()->Parent();
    return parent && (parent == pawn || parent->Parent() == pawn);
}

}  // namespace

Ref<MatchUIController> DynamicPawn::Hud() {
    return MatchController::inst ? MatchController::inst->uiController : nullptr;
}

bool DynamicPawn::IsInPlayersRoom() const {
    return MatchController::inst->InSameRoomAsPlayer(room);
}

bool DynamicPawn::IsOnPlayersTeam() const {
    return MatchController::inst->OnSameTeamAsPlayer(team);
}

void DynamicPawn::CreateHealthBars(const Dict& data) {
    targetedIndicator->SetActive(false);
    targetedIndicatorArrow->SetActive(false);
    petIndicator->SetActive(MasterIsLocalPlayer());

    const Template<GameObject> original = IsOnPlayersTeam() ? friendlyHpBarTemplateAsset : hpBarTemplateAsset;
    if (original) {
        CrashReports::SetCustomKey("Location",
                                   fmt::format("InstantiateHpBar {} - {}", Name(), original->Name()));
        hpBarInstance =
            Instantiate(original, hpBarTransform->Position(), Quat(), MatchController::inst->worldCanvas);
        hpUIControllers = hpBarInstance->GetComponentsInChildren<HPBarUIController>(Search::IncludeInactive);
        // The HUD's bar joins the list, so the same calls update it, but it is not part of
        // hpBarInstance and outlives RemoveHealthBars.
        if (IsLocalPlayer() && Hud()) hpUIControllers.push_back(Hud()->playerHpBarController);
        ForEachBar([&](auto& bar) { bar.SetVisible(IsInPlayersRoom()); });
        CrashReports::SetCustomKey("Location", "");
    } else {
        Log::Info("No HP bar template is set on {}", Name());
    }
    // Runs without a template too, because the pawn's health is first read there.
    FinalizeHealthBarInitialization(data);
}

void DynamicPawn::FinalizeHealthBarInitialization(const Dict& data) {
    try {
        data.TryGetInt("hl", health);
        maxHealth = data.GetInt("mh");
    } catch (const ValueError& failure) {
        // One failure resets both numbers: if "hl" gave 40 and "mh" then throws, the pawn shows
        // 100 of 100 rather than a mixed pair.
        health = maxHealth = kFallbackHealth;
        GameUtils::LogException(failure,
                                fmt::format("Failed to parse health: {} - {}", data["hl"], data["mh"]));
    }
    ForEachBar([&](auto& bar) { bar.SetHealth(health, maxHealth); });
}

void DynamicPawn::RefreshHealthBars(const Dict& state) {
    state.TryGetInt("hl", health);
    state.TryGetInt("mh", maxHealth);
    // Thousandths become seconds: a "bt" of 2500 gives 2.5.
    const float buffSeconds = state.GetFloat("bt") / 1000;
    ForEachBar([&](auto& bar) {
        bar.UpdateStatusViews(statusTracker);
        bar.SetHealth(health, maxHealth);
        bar.SetBuffTimeRemaining(buffSeconds);
    });
    uiInitialized = true;
}

void DynamicPawn::RefreshStatusIcons() const {
    ForEachBar([&](auto& bar) { bar.UpdateStatusViews(statusTracker); });
}

void DynamicPawn::RemoveHealthBars() {
    // The member is emptied as well, so LateUpdate stops moving a bar that is being destroyed.
    Destroy(std::exchange(hpBarInstance, nullptr));
    hpUIControllers.clear();
}

void DynamicPawn::LateUpdate() {
    // The bar hangs on the match's world canvas instead of the pawn, so its position has to be
    // copied over.
    if (uiInitialized && hpBarInstance) hpBarInstance->SetPosition(hpBarTransform->Position());
}

void DynamicPawn::SetInSameRoom(bool isSameRoom) {
    // A dead pawn stays hidden even in the player's room, unless it is a player's pawn.
    const bool isShown = isSameRoom && (!isDead || IsPlayerPawn());
    ForEachBar([&](auto& bar) { bar.SetVisible(isShown); });
    GetObject()->SetActive(isShown);
    // An animator forgets its parameters while it is switched off.
    if (IsAnimatorUsable()) animator->SetBool("isDead", animStateIsDead);
}

void DynamicPawn::SetIsPlayerActiveTarget(bool isActive) {
    isActiveTarget = isActive;
    // Before there are renderers only the flag is kept; PostInitialization calls MarkTargeted,
    // which then applies it.
    if (IsValid() && !renderers.empty()) MarkTargeted();
}

void DynamicPawn::MarkTargeted() const {
    // Renderers move between two layers, and one that is on neither keeps its own. Repeating the
    // call with the same flag moves nothing, as no renderer is left on the layer it looks for.
    const std::string_view from = isActiveTarget ? CharacterLayers::kHostile : CharacterLayers::kTargeted;
    const std::string_view to = isActiveTarget ? CharacterLayers::kTargeted : CharacterLayers::kHostile;
    for (const Ref<Renderable>& renderer : renderers) {
        if (renderer && renderer->GetObject()->Layer == from) renderer->GetObject()->Layer = to;
    }
    targetedIndicator->SetActive(isActiveTarget);
    targetedIndicatorArrow->SetActive(isActiveTarget);
    ForEachBar([&](auto& bar) { bar.SetIsPlayerActiveTarget(isActiveTarget); });
}

void DynamicPawn::LoadOrbitals(const Dict& data) {
    const float offset = data.GetFloat("o");
    for (const std::string& address : data.At("os").AsList().ToStrings()) {
        // Captures the address by value, because the loop has moved on by the time the load ends.
        // A failed load is logged and leaves the other orbitals unaffected.
        const auto add = [this, address, offset](const Task<AssetHandle<const OrbitalSO>>& load) {
            if (load.Failure()) return Log::Error("Unable to find/load OrbitalSO at {}", address);
            AddOrbital(load.Result().Asset(), offset);
        };
        GameOperationsDirector::inst->LoadAssetAsyncThreadSafe<const OrbitalSO>(GetObject(), address,
                                                                                {this, add});
    }
}

void DynamicPawn::AddOrbital(const Asset<OrbitalSO>& orbital, float offset) {
    CrashReports::SetCustomKey("Location", "InstantiateOrbital " + orbital->Name());
    GameOperationsDirector::inst->InstantiateAsyncThreadSafe(
        GetObject(), orbital->templateRef, GetObject(),
        {this, [this, orbital, offset](const Ref<GameObject>& instance) {
             AdoptOrbital(orbital, instance, offset);
         }});
    CrashReports::SetCustomKey("Location", "");
}

void DynamicPawn::AdoptOrbital(const Asset<OrbitalSO>& config, const Ref<GameObject>& instance,
                               float offset) {
    if (!instance) return Log::Error("Unable to create the orbital {}", config->Name());
    GameOperationsDirector::ApplyTeamColor(instance, teamColor);
    const Ref<OrbitalController> controller = instance->GetOrAddComponent<OrbitalController>();
    controller->OrbitalSO = config;
    // Joins the list before the spacing is worked out, so that it is counted and the earlier ones
    // make room. Indices follow the order of arrival here, which need not be the order in "os".
    orbitals.push_back({config, controller});
    updateOrbitalsOffset(offset);
}

Asset<OrbitalSO> DynamicPawn::GetOrbitalConfig(int index) const {
    // The comparison is signed, so a negative index gets past it and makes at() throw instead of
    // returning none.
    return index < std::ssize(orbitals) ? orbitals.at(index).Config : nullptr;
}

// Spaces the orbitals evenly, separately for each direction of turning. With three clockwise and
// one the other way, the three get 1/3, 2/3 and 1, and the single one gets 1. Destroyed orbitals
// still count, so the rest keep their places. A direction without orbitals never reaches the
// division.
void DynamicPawn::updateOrbitalsOffset(float offset) const {
    for (const bool isClockwise : {true, false}) {
        const auto turnsThatWay = [&](const Orbital& each) {
            return each.Config->radialClockwise == isClockwise;
        };
        const auto count = static_cast<float>(std::ranges::count_if(orbitals, turnsThatWay));
        float place = 0;
        for (const Orbital& orbital : orbitals) {
            if (!turnsThatWay(orbital)) continue;
            ++place;
            if (orbital.Controller) orbital.Controller->SetRelativePosition(offset, place / count);
        }
    }
}

void DynamicPawn::DisableAllFX() {
    petIndicator->SetActive(false);
    targetedIndicator->SetActive(false);
    targetedIndicatorArrow->SetActive(false);
    if (const Ref<GameObject> ring = GetObject()->Find("playerIndicator")) ring->SetActive(false);
    for (const Orbital& orbital : orbitals) {
        if (orbital.Controller) Destroy(orbital.Controller->GetObject());
    }
    statuses->EndAll();
    // Only what came with the pawn: a pooled effect would stay switched off for its next user.
    for (const Ref<Renderable>& renderer : renderers) {
        if (renderer.As<ParticleSystem>() && IsOwnEffect(*renderer, GetObject())) renderer->SetEnabled(false);
    }
}

// Covers three cases. A finished death calls back at once; one under way keeps the callback until
// its delayed end, as handleDeath returns early; otherwise the death starts here. The callback is
// stored before handleDeath so that it is in place whenever FinalizeDeath runs.
void DynamicPawn::SetupDeath(Action onComplete) {
    DisableAllFX();
    forecasts->EndAll();
    if (deathFinalized) return onComplete();
    onDeathComplete = std::move(onComplete);
    handleDeath();
}

void DynamicPawn::handleDeath() {
    if (deathStarted) return;
    deathStarted = true;
    animator->SetBool("isDead", true);
    ForEachBar([](auto& bar) { bar.OnDeath(); });
    health = 0;
    // The end waits for the death clip's trigger event. Without visuals or a clip the delay is 0,
    // but the death still completes.
    PerformActionOnAnimationTrigger(abilityVisuals ? abilityVisuals->DeathClip() : nullptr,
                                    {this, &DynamicPawn::FinalizeDeath});
}

void DynamicPawn::FinalizeDeath() {
    // If ResetDeath has run during the wait and no new death has begun, the late call stops here
    // and does not finish off a revived pawn.
    if (!deathStarted || deathFinalized) return;
    deathFinalized = true;
    animator->SetBool("isDead", true);
    const GameObject& body = *GetObject();
    const Ref<GameObject> poof =
        GameOperationsDirector::inst->SpawnFlashFx(DeathPoof, body.Position(), body.Rotation(), kWhite, room);
    if (poof) poof->SetLocalScale(body.WorldScale());
    // Empties the member before calling, so the callback runs once and is not held afterwards. The
    // pawn is still used on the next line, so the callback must not destroy it on the spot.
    std::exchange(onDeathComplete, nullptr)();
    casts->ReleaseChannelEffects();
}

}  // namespace vm
