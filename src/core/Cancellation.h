#pragma once

#include "core/Task.h"

namespace vm {

/// Asks work that is under way to give up. Copies share one state: the starter keeps one, the work another.
class CancellationToken {
public:
    void Cancel() const { *isCanceled = true; }
    bool IsCancellationRequested() const { return *isCanceled; }
    /// Inside a task, this ends it as cancelled.
    void ThrowIfCancellationRequested() const {
        if (*isCanceled) throw TaskCanceled();
    }

private:
    Ptr<bool> isCanceled = New<bool>(false);
};

}  // namespace vm
