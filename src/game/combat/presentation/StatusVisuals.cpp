/*
 * Turns stack changes into visuals, with the tracker updated first. A first stack starts loading
 * the definition; when that is done, OnLoaded links it and Show spawns the visual with the stacks
 * counted by then. Later stacks go to the visual if there is one, and removing the last stack ends
 * it. A visual can end itself during a call into it, so entries are copied or looked up again
 * around such calls.
 */
#include "game/combat/presentation/StatusVisuals.h"

#include "game/combat/definitions/StatusEffectSO.h"
#include "game/combat/presentation/StatusFx.h"
#include "game/foundation/GameOperationsDirector.h"
#include "game/foundation/util/GameUtils.h"
#include "game/match/MatchController.h"
#include "game/player/PlayerManager.h"
#include "online/Sinks.h"

namespace vm {

void StatusVisuals::AddStack(const std::string& name, const std::string& casterId) {
    if (!pawn.statusTracker.AddStatusEffect(name)) {
        // While the definition loads there is no visual and the stack is only counted. Show passes
        // on the total later.
        if (const Ref<StatusFx> visual = Find(name)) visual->DoStack(1);
        return;
    }
    const Asset<StatusEffectSO> status = PlayerManager::inst->GetStatusEffectById(name);
    if (!status) throw Error("There is no status {}", name);
    status->LoadAsync().Then({&pawn, [this, casterId](const Task<Ptr<LoadedStatusEffect>>& load) {
                                  if (!load.Failure()) OnLoaded(load.Result(), casterId);
                              }});
}

void StatusVisuals::OnLoaded(const Ptr<LoadedStatusEffect>& loaded, const std::string& casterId) {
    const std::string name = loaded->Config->Name();
    pawn.statusTracker.UpdateStatusEffectLink(loaded->Config, loaded);
    pawn.RefreshStatusIcons();
    // Stacks may have been removed during the load, so the status is checked again. One that ended
    // meanwhile gets no visual.
    if (!loaded->template_() || !pawn.statusTracker.IsStatusEffectActive(name)) return;
    // The match may have been torn down for a rejoin while the status loaded.
    if (!MatchController::inst) return;
    // A failure costs only the visual: it is reported here, and the stacks stay counted.
    try {
        Show(*loaded, casterId);
    } catch (const std::exception& failure) {
        const std::string message =
            fmt::format("Cannot show the status {}. Does its template exist, and carry a StatusFx?", name);
        CrashReports::Log(message);
        GameUtils::LogException(failure, message + " Action 'is'");
    }
}

// Can run twice for one status: if it ends and starts again before its first load is done, both
// loads finish while it is active. The second visual then replaces the first.
void StatusVisuals::Show(const LoadedStatusEffect& loaded, const std::string& casterId) {
    const std::string name = loaded.Config->Name();
    // First, or its end would show again a body that the new visual has hidden.
    End(name);

    GameOperationsDirector& director = *GameOperationsDirector::inst;
    const auto instance =
        director.Spawn(loaded.template_(), pawn.GetAttachPoint(loaded.Config->attachPoint), pawn.room);
    if (!instance) return;
    const Ref<StatusFx> visual = instance->GetComponentInChildren<StatusFx>();
    // Without a StatusFx nothing would end the instance, so it is despawned right away.
    if (!visual) return director.Despawn(instance);

    // Its first tick may end it at once, and it can only leave a list that it is in.
    activeStatusEffectVisuals.push_back({name, visual});
    visual->Initialize(&pawn, MatchController::inst->GetEntityById(casterId), loaded.Config);
    // Looked up again because Initialize may have ended it. All stacks so far are applied in one
    // call: 3 stacks at a scaleModifier of 1.1 enlarge the pawn by 1.331.
    if (Find(name)) visual->DoStack(pawn.statusTracker.GetStackCount(name));
}

// For a status that is not listed, the tracker logs a warning and only the icons are refreshed.
void StatusVisuals::RemoveStack(const std::string& name) {
    if (pawn.statusTracker.RemoveStatusEffect(name)) {
        End(name);
    } else if (const Ref<StatusFx> visual = Find(name)) {
        visual->DoUnstack();
    }
    pawn.RefreshStatusIcons();
}

void StatusVisuals::ClearStatuses() {
    // The tracker is empty before the first visual ends. A status that is still loading has no
    // visual to end, and OnLoaded drops it as inactive unless it has been added again.
    for (const std::string& name : pawn.statusTracker.RemoveAll()) End(name);
    pawn.RefreshStatusIcons();
}

void StatusVisuals::Reflect(float h, float v) const {
    // A copy, since a visual's callbacks may end it.
    for (const Entry& entry : std::vector(activeStatusEffectVisuals)) {
        if (entry.Visual) entry.Visual->DoReflect(h, v);
    }
}

Ref<StatusFx> StatusVisuals::Find(std::string_view name) const {
    const auto found = std::ranges::find(activeStatusEffectVisuals, name, &Entry::Name);
    return found == activeStatusEffectVisuals.end() ? nullptr : found->Visual;
}

void StatusVisuals::End(std::string_view name) {
    const Ref<StatusFx> visual = Find(name);
    // Off the list before it ends, so its end callbacks no longer find it by name. The local
    // reference is what EndEffect is then called on.
    Forget(visual);
    if (visual) visual->EndEffect();
}

void StatusVisuals::EndAll() {
    // The list is emptied first, so a visual that calls Forget as it ends does not change what
    // this loop walks over.
    for (const Entry& entry : std::exchange(activeStatusEffectVisuals, {})) {
        if (entry.Visual) entry.Visual->EndEffect();
    }
}

void StatusVisuals::Forget(const Ref<StatusFx>& visual) {
    std::erase_if(activeStatusEffectVisuals, [&](const Entry& entry) { return entry.Visual == visual; });
}

}  // namespace vm
