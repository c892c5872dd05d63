// The record users/<uid> holds, as its "status", the id of the device that has the account, or nothing.
#include "game/player/PlayerAuthManager.h"

#include "game/foundation/ApplicationConstants.h"
#include "game/foundation/ApplicationManager.h"
#include "game/foundation/util/GameUtils.h"
#include "game/match/connection/ShardingManager.h"
#include "game/player/PlayerManager.h"
#include "online/DocumentTypes.h"

namespace vm {
namespace {

// 900 seconds. UpdateLastConnectedAt writes only when more than this has passed, so at exactly 900
// it still waits.
constexpr double kRefreshSeconds = 15 * 60;

/// Nothing waits for a presence write, and one that fails is made good by the next.
void Unreported(const Task<>& write) {
    write.Then([] {});
}

}  // namespace

void PlayerAuthManager::OnApplicationPause(bool isPaused) {
    // Coming back from a pause subscribes again and so repeats the claim. Before LoginPreviousUser
    // has run there is no presence to change.
    if (initialized) SetPresence(!isPaused);
}

void PlayerAuthManager::OnApplicationQuit() {
    if (initialized) SetPresence(false);
}

void PlayerAuthManager::verifyNotOnline(Action onFree, MessageCallback onTaken) {
    // Both callbacks are stored before the subscription, whose first value decides which of them
    // runs. The caller must have set initialized and the player's user, or no subscription is
    // made.
    onInitialized = std::move(onFree);
    onAbort = std::move(onTaken);
    SetPresence(true);
}

std::optional<RealtimeRef> PlayerAuthManager::UserNode() const {
    const Ref<PlayerManager> player = PlayerManager::inst;
    if (!player || player->GetUID().empty() || !player->GetShardingManager()) return {};
    return player->GetShardingManager()->GetRealtimeDBInstance().Child("users").Child(player->GetUID());
}

void PlayerAuthManager::SetPresence(bool presenceStatus) {
    if (presenceStatus) return setValueRef();
    // Stopped before the record is cleared. A live subscription would see the empty status, take
    // the record for free and claim it again.
    valueRef.Stop();
    // A device that was turned away must not free the record of the one that has it.
    if (!std::exchange(holdsRecord, false)) return;
    if (const auto node = UserNode()) {
        Unreported(node->Update({{"status", ""}}));
        // Withdraws the clearing that MarkOnline left with the server. Otherwise a later
        // disconnect of this device could wipe the id of another one that has taken the record
        // since.
        Unreported(node->Child("status").CancelOnDisconnect());
    }
}

void PlayerAuthManager::setValueRef() {
    if (!initialized) return;
    valueRef.Stop();
    if (const auto node = UserNode()) {
        // Nothing is written yet; HandleStatus claims the record when a value shows that it is
        // free.
        valueRef = node->Child("status").OnValue({this, &PlayerAuthManager::handleValueChanged});
    }
}

void PlayerAuthManager::handleValueChanged(const RealtimeEvent& event) {
    if (!event.Error.empty()) {
        Log::Error("{}", event.Error);
        const std::string message =
            GameUtils::ErrorWithCode(ApplicationConstants::ErrorGenericConnection, "Auth71.");
        // A pending start-up check gets the message; after start-up the game reloads instead.
        if (!AbortPendingCheck(message)) ApplicationManager::inst->ReloadGame();
        return;
    }
    try {
        HandleStatus(event.Data.HasValue() ? event.Data.AsString() : "");
    } catch (const std::exception& failure) {
        GameUtils::LogException(failure, "Exception while handling presence change");
        if (ApplicationManager::inst) ApplicationManager::inst->ReloadGame();
    }
}

void PlayerAuthManager::HandleStatus(const std::string& holder) {
    // With the local id "A", an empty status is claimed, "A" is this device's own write coming
    // back, and "B" means that another device has the account.
    holdsRecord = holder.empty() || holder == localStatusId;
    if (!holdsRecord) {
        const std::string message = Localization::Translate(ApplicationConstants::ErrorUserAlreadyOnline);
        if (!AbortPendingCheck(message)) ApplicationManager::inst->HandleCatastrophicFailure(message);
        return;
    }
    if (holder.empty()) MarkOnline();
    // From here on, losing the record leads to the catastrophic exit, no longer to the start-up
    // caller.
    onAbort = nullptr;
    std::exchange(onInitialized, nullptr)();
}

bool PlayerAuthManager::AbortPendingCheck(const std::string& message) {
    // Both callbacks leave their members before one is called, so a new check started from inside
    // the callback keeps its own pair.
    const MessageCallback abort = std::exchange(onAbort, nullptr);
    onInitialized = nullptr;
    if (!abort) return false;
    abort(message);
    return true;
}

void PlayerAuthManager::MarkOnline() {
    lastChangedAt = Time::UtcNow();
    const auto node = UserNode();
    if (!node) return;
    // Registered before the claim, so that a connection lost right after it still frees the
    // record.
    Unreported(node->Child("status").SetOnDisconnect(""));
    Unreported(node->Update({{"status", localStatusId}, {"last_changed", ServerTimestamp()}}));
}

void PlayerAuthManager::UpdateLastConnectedAt() {
    const auto node = UserNode();
    // Without a live subscription this device claims no presence, so there is nothing to refresh.
    if (!valueRef || !node || Time::UtcNow().SecondsSince(lastChangedAt) <= kRefreshSeconds) return;
    GameUtils::LogProduction("Presence Time Updated");
    lastChangedAt = Time::UtcNow();
    Unreported(node->Update({{"last_changed", ServerTimestamp()}}));
}

}  // namespace vm
