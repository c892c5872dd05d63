/*
 * Keeps one entry per active status and raises StackUpdated after each change, so a listener that
 * reads the tracker sees the new state. The first stack creates the entry and the last removal
 * erases it, so a listed status has at least one stack. The loaded definition is linked later, by
 * name.
 */
#include "game/combat/presentation/StatusEffectTracker.h"

#include "game/combat/definitions/StatusEffectSO.h"

namespace vm {

bool StatusEffectTracker::AddStatusEffect(const std::string& name) {
    auto element = std::ranges::find(currentStatuses, name, &StatusElement::name);
    // Growing the list can move its entries, so pointers from TryGetStatusWithName do not survive
    // this.
    if (element == currentStatuses.end()) element = currentStatuses.insert(element, {.name = name});
    const int count = ++element->stackCount;
    StackUpdated.Invoke({name, count - 1, count});
    return count == 1;
}

bool StatusEffectTracker::RemoveStatusEffect(const std::string& name) {
    const auto element = std::ranges::find(currentStatuses, name, &StatusElement::name);
    if (element == currentStatuses.end()) {
        Log::Warning("Status does not exist during decrement. This should not be possible. Status: {}", name);
        return false;
    }
    // Filled in before the erase, which invalidates the element. From 2 stacks it reads 2 to 1 and
    // the result is false; from 1 it reads 1 to 0 and the result is true.
    const StackUpdatedEventArgs change{name, element->stackCount, element->stackCount - 1};
    if (--element->stackCount == 0) currentStatuses.erase(element);
    StackUpdated.Invoke(change);
    return change.NewStackCount == 0;
}

std::vector<std::string> StatusEffectTracker::RemoveAll() {
    std::vector<std::string> names;
    // The list is emptied before the first event, so a listener can add a status without
    // disturbing this loop.
    for (const StatusElement& element : std::exchange(currentStatuses, {})) {
        names.push_back(element.name);
        StackUpdated.Invoke({element.name, element.stackCount, 0});
    }
    return names;
}

void StatusEffectTracker::UpdateStatusEffectLink(const Asset<StatusEffectSO>& status,
                                                 Ptr<LoadedStatusEffect> loaded) {
    const auto element = std::ranges::find(currentStatuses, status->Name(), &StatusElement::name);
    if (element == currentStatuses.end()) return;
    element->status = status;
    element->loadedStatus = std::move(loaded);
}

int StatusEffectTracker::GetStackCount(std::string_view name) const {
    const StatusElement* element = TryGetStatusWithName(name);
    return element ? element->stackCount : 0;
}

const StatusEffectTracker::StatusElement* StatusEffectTracker::TryGetStatusWithName(
    std::string_view name) const {
    const auto element = std::ranges::find(currentStatuses, name, &StatusElement::name);
    return element == currentStatuses.end() ? nullptr : &*element;
}

}  // namespace vm
