/*
 * Turns the schedule of the player document into ScheduledEvent entries, telling announced runs
 * from dated ones by whether an expiry is present and judging expiry by the server's clock.
 */
#include "game/events/ScheduleManager.h"

#include "core/Log.h"
#include "game/events/EventConfigSO.h"
#include "game/foundation/content/VaultmarchConfigRootSO.h"
#include "game/player/PlayerManager.h"

namespace vm {

ScheduledEvent::ScheduledEvent(const VaultmarchConfigRootSO& gameConfig, const Dict& data)
    : Config(FindByName(gameConfig.events, data.GetString("name"))),
      InstanceId(data.GetString("instanceId")),
      StartsAtSeconds(data["startsAt"].HasValue() ? data["startsAt"].AsDouble() : 0) {
    // An announced entry leaves here with IsActive false and ExpiresAtSeconds 0, so IsComingSoon
    // has to be asked before HasExpired means anything.
    if (!data.Contains("expiresAt")) {
        IsComingSoon = true;
        return;
    }
    ExpiresAtSeconds = data["expiresAt"].AsDouble();
    IsActive = !HasExpired();
}

bool ScheduledEvent::HasExpired() const {
    // The comparison is strict: at exactly ExpiresAtSeconds the run still counts.
    return PlayerManager::inst->ServerTimeInSeconds() > ExpiresAtSeconds;
}

ScheduleManager::ScheduleManager(const VaultmarchConfigRootSO& config, const Dict& scheduleData) {
    for (const Value& entry : scheduleData.At("events").AsList()) {
        auto scheduled = New<ScheduledEvent>(config, entry.AsDict());
        if (!scheduled->Config) {
            Log::Warning("The schedule names an event that the content lacks: {}", entry["name"].AsString());
            continue;
        }
        activeEventConfigs.push_back(std::move(scheduled));
    }
}

}  // namespace vm
