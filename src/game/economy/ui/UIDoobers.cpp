/*
 * Flies reward icons from a source object to a target whose progress bar fills as they land.
 * ProgressBarChange records the new value without moving the bar, SpawnUIDoobers places pooled
 * icons on the target's canvas, DooberBatch launches them, and Arrive pays out a share for each
 * landing. Targets register with the shared controller in OnStart, so the controller has to be
 * created before that.
 */
#include "game/economy/ui/UIDoobers.h"

#include "core/Random.h"
#include "engine/animation/Tween.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ProgressBar.h"

namespace vm {
namespace {

/// Bursts out from where it is, then homes in on its parent.
void Fly(const Ref<GameObject>& icon, float burstRange, Action onArrival) {
    Random& chance = Random::Shared();
    const Vec3 burst{chance.Range(-burstRange, burstRange), chance.Range(-burstRange, burstRange), 0};
    // The icon is parented to the target's canvas, so local zero is the target itself. The strong
    // InQuint ease makes the icon linger before it rushes in.
    const auto homeIn = [icon, seconds = chance.Range(0.75f, 1.1f), onArrival] {
        Tween::LocalMove(icon, Vec3(0), seconds).SetEase(Ease::InQuint).OnComplete(onArrival);
    };
    // A reused icon may still be flying from an earlier batch, and two sets of tweens would pull
    // it in different directions.
    Tween::KillAllOf(icon);
    Tween::LocalMove(icon, icon->LocalPosition() + burst, chance.Range(0.45f, 0.7f))
        .SetEase(Ease::OutQuint)
        .OnComplete({icon, homeIn});
}

}  // namespace

VM_DESCRIBE_RECORD(UIDoober) {
    VM_REQUIRED(targetType, doober, displayRatio, maxDisplayed);
    VM_FIELDS(spawnFX, impactFX);
}

VM_DESCRIBE(UIDooberController, Component) {
    VM_REQUIRED(uiDoobers);
}

void UIDooberController::OnCreate() {
    if (!inst) inst = this;
}

void UIDooberController::SpawnUIDoobers(int amount, std::string_view type, const Ref<GameObject>& origin) {
    const auto kind = std::ranges::find(uiDoobers, type, &UIDoober::targetType);
    if (kind != uiDoobers.end()) dooberToSpawn = &*kind;
    for (const Ref<UIDooberTarget>& target : uiDooberTargets) {
        if (target && target->targetType == type) latestTarget = target;
    }
    if (!dooberToSpawn || !latestTarget) return;

    // With a displayRatio of 100 and a maxDisplayed of 5, an amount of 250 shows 2 icons and 1000
    // shows 5. A small amount or a ratio of 0 still shows one.
    const int worth = dooberToSpawn->displayRatio == 0 ? 0 : amount / dooberToSpawn->displayRatio;
    const int count = std::max(1, std::min(worth, dooberToSpawn->maxDisplayed));
    PlayFX(dooberToSpawn->spawnFX, origin);
    for (int index = 0; index < count; ++index) {
        const Ref<GameObject> icon = PooledIcon(index);
        icon->SetParent(latestTarget->EnsureCanvas(), Keep::Local);
        icon->SetActive(true);
        // The world position is set after parenting, because Keep::Local would otherwise shift the
        // icon along with its new parent.
        icon->SetPosition(origin->Position());
    }
    latestTarget->DooberBatch();
}

Ref<GameObject> UIDooberController::PooledIcon(int index) {
    std::vector<Ref<GameObject>>& pool = dooberToSpawn->pooledDoobers;
    // The pool grows by one slot at a time, so callers must ask for indices in rising order from
    // 0.
    if (index == std::ssize(pool)) pool.emplace_back();
    if (!pool[index]) pool[index] = Instantiate(dooberToSpawn->doober, latestTarget->EnsureCanvas());
    return pool[index];
}

void UIDooberController::PlayFX(const Template<GameObject>& effect, const Ref<GameObject>& place) {
    if (effect) StartRoutine(KillFX(Instantiate(effect, place)));
}

Routine UIDooberController::KillFX(Ref<GameObject> effect) {
    const Ref<ParticleSystem> particles = effect->GetComponentInChildren<ParticleSystem>();
    // Waits at least one frame before asking whether particles live. An effect without a particle
    // system is destroyed after that frame.
    do {
        co_await NextFrame();
    } while (particles && effect->IsActiveInHierarchy() && particles->IsAlive());
    Destroy(effect);
}

VM_DESCRIBE(UIDooberTarget, Component) {
    VM_REQUIRED(targetType, progressBar);
    VM_FIELDS(dooberSortOrder, dooberBurstRange);
}

void UIDooberTarget::OnStart() {
    UIDooberController::inst->uiDooberTargets.emplace_back(this);
    for (const UIDoober& kind : UIDooberController::inst->uiDoobers) {
        if (kind.targetType == targetType) impactFX = kind.impactFX;
    }
}

void UIDooberTarget::ProgressBarChange(int newValue) {
    // Measured against what the bar shows now: a bar at 40 and a new value of 50 give 10 to share
    // out.
    valueChanged = static_cast<int>(static_cast<float>(newValue) - progressBar->GetValue());
    finalValue = newValue;
}

Ref<GameObject> UIDooberTarget::EnsureCanvas() {
    if (!dooberCanvas) {
        dooberCanvas = GameObject::Create("DooberCanvas", GetObject());
        dooberCanvas->AddComponent<Canvas>()->SortingOrder = dooberSortOrder;
    }
    return dooberCanvas;
}

// Needs the canvas to exist, which SpawnUIDoobers ensures. Icons still active from an earlier
// spawn are counted and launched again with the new ones.
void UIDooberTarget::DooberBatch() {
    batchCount = 0;
    for (const Ref<GameObject>& icon : dooberCanvas->Children()) {
        if (!icon->IsActiveSelf()) continue;
        ++batchCount;
        Fly(icon, dooberBurstRange, {this, [this, icon] { Arrive(icon); }});
    }
    flyingCount = batchCount;
}

void UIDooberTarget::Arrive(const Ref<GameObject>& icon) {
    icon->SetActive(false);
    const bool isLast = --flyingCount == 0;
    if (valueChanged >= 1) {
        // Whole shares can fall short, so the last icon brings the rest.
        const int share = valueChanged / batchCount;
        const auto goal = static_cast<float>(finalValue);
        progressBar->SetValueInstantly(
            isLast ? goal : std::min(goal, progressBar->GetValue() + static_cast<float>(share)));
    }
    UIDooberController::inst->PlayFX(impactFX, GetObject());
}

}  // namespace vm
