// The backend's calendar of timed events, the player document's "schedule". It is read once for each fetch of
// the document; only whether an entry has expired follows the clock afterwards.
#pragma once

#include "core/Value.h"

namespace vm {

class EventConfigSO;
class VaultmarchConfigRootSO;

/// One run of an event.
class ScheduledEvent : public Object {
public:
    ScheduledEvent(const VaultmarchConfigRootSO& gameConfig, const Dict& data);

    /// None when the content has no event of the entry's name.
    Asset<EventConfigSO> Config;
    std::string InstanceId;
    double StartsAtSeconds = 0;
    /// 0 for an event that is only announced.
    double ExpiresAtSeconds = 0;
    /// Whether it ran when the document came; its start is not compared.
    bool IsActive = false;
    bool IsComingSoon = false;

    bool HasExpired() const;
};

/// The scheduled events in the document's order, including those announced and those over.
class ScheduleManager : public Object {
public:
    /// Throws unless the schedule holds a list "events" of dictionaries. Entries that name no event of the
    /// content are left out.
    ScheduleManager(const VaultmarchConfigRootSO& config, const Dict& scheduleData);

    const std::vector<Ptr<ScheduledEvent>>& ActiveEventConfigs() const { return activeEventConfigs; }

private:
    std::vector<Ptr<ScheduledEvent>> activeEventConfigs;
};

}  // namespace vm
