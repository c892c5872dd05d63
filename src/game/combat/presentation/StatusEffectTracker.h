#pragma once

#include <string>
#include <vector>

#include "core/Signal.h"

namespace vm {

class LoadedStatusEffect;
class StatusEffectSO;

/// Counts the stacks of the statuses on one pawn. A status is listed from its first stack to its last.
class StatusEffectTracker {
public:
    /// One active status.
    struct StatusElement {
        std::string name;
        int stackCount = 0;
        // Both are none until the definition has loaded.
        Asset<StatusEffectSO> status;
        Ptr<LoadedStatusEffect> loadedStatus;
    };

    /// A change in the stacks of one status.
    struct StackUpdatedEventArgs {
        std::string StatusName;
        int OldStackCount = 0;
        int NewStackCount = 0;
    };

    Signal<const StackUpdatedEventArgs&> StackUpdated;

    /// True for the first stack.
    bool AddStatusEffect(const std::string& name);
    /// True when that was the last stack.
    bool RemoveStatusEffect(const std::string& name);
    /// Gives the names of those that were active.
    std::vector<std::string> RemoveAll();
    /// Does nothing for a status that ended while it loaded.
    void UpdateStatusEffectLink(const Asset<StatusEffectSO>& status, Ptr<LoadedStatusEffect> loaded);

    int GetStackCount(std::string_view name) const;
    bool IsStatusEffectActive(std::string_view name) const { return GetStackCount(name) > 0; }
    /// In the order in which they appeared.
    const std::vector<StatusElement>& GetStatusElements() const { return currentStatuses; }
    /// Null when it is not active. Never store it.
    const StatusElement* TryGetStatusWithName(std::string_view name) const;

private:
    std::vector<StatusElement> currentStatuses;
};

}  // namespace vm
