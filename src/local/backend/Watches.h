#pragma once

#include "core/Ptr.h"
#include "local/backend/PlayerAccess.h"

namespace vm {

/// A client's listener, as the backend keeps it.
class HostedWatch {
public:
    /// None when the request is no kind of watch.
    static Ptr<HostedWatch> Create(const Dict& request);
    virtual ~HostedWatch() = default;

    virtual bool IsAffectedBy(const StoreChanges& changes) const = 0;
    /// The events that bring the listener up to date. Throws Refusal when it may not, or no longer, read.
    virtual std::vector<Value> CatchUp(const PlayerAccess& access) = 0;
    /// As CatchUp, after the changes that affect it; a listener that can tell its events from them reads
    /// less.
    virtual std::vector<Value> Follow(const PlayerAccess& access, const StoreChanges&) {
        return CatchUp(access);
    }
};

}  // namespace vm
