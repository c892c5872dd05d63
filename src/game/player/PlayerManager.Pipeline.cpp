/*
 * Carries commands to the backend and their replies back. The ways of sending meet in
 * callUpdateFunction, which numbers each command: a blocking one waits in commandQueue until
 * nothing is in progress, and the others start at once. StartCommand makes the call, and
 * FinishCommand handles the reply and lets the next blocking command go. A failed call ends in the
 * catastrophic exit and leaves commandsInProgress raised, so the queue stands still from then on.
 */
#include "game/player/PlayerManager.h"

#include "game/foundation/ApplicationConstants.h"
#include "game/foundation/ApplicationManager.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/util/GameUtils.h"
#include "game/match/connection/ShardingManager.h"
#include "game/player/ControlReplies.h"
#include "online/Functions.h"

namespace vm {
namespace {

/// Runs one step of a command. What it throws is logged and ends in the catastrophic exit with that code.
template <class Step>
bool RunOrFail(std::string_view logMessage, std::string_view functionName, std::string_view code, Step step) {
    // The exception stops here, so a caller that must not go on has to test the result.
    try {
        step();
        return true;
    } catch (const std::exception& failure) {
        GameUtils::LogException(failure, fmt::format("{} {}", logMessage, functionName));
        ControlReplies::FailWithCode(code);
        return false;
    }
}

void ReportFailedCall(const std::string& functionName, const std::string& failure, bool networkError) {
    Log::Error("{} failed: {}", functionName, failure);
    // A command can force the connection message with its flag, as ReloginEmail does. Otherwise
    // the failure text decides.
    const bool isConnection =
        networkError || Text::Contains(failure, "Internet connection appears to be offline");
    ApplicationManager::inst->HandleCatastrophicFailure(Localization::Translate(
        isConnection ? ApplicationConstants::ErrorGenericConnection : ApplicationConstants::ErrorGeneric));
}

void RaiseChestEvents(const Dict& reply) {
    if (reply["command"]["type"] != "chest") return;
    EventManager::TriggerEvent("ChestReady", reply["command"]["data"].AsDict());
    EventManager::TriggerEvent("CurrenciesUpdated");
    EventManager::TriggerEvent("PlayerDataUpdated");
}

void HandleReply(const std::string& functionName, const Dict& reply, const Callback<void(Dict)>& onComplete) {
    // An exit or a forced restart ends the handling here, so onComplete is not called for such a
    // reply.
    if (ControlReplies::HandleExit(reply, functionName)) return;
    if (ControlReplies::HandleForceRestart(reply, functionName)) return;
    // The result is not used: onComplete below still runs when showing the popup or raising the
    // event has failed with Com02.
    RunOrFail("Exception showing error with", functionName, "Com02", [&] {
        ControlReplies::ShowPopup(reply);
        if (!reply.Contains("raiseEvent")) return;
        EventManager::TriggerEvent(reply.GetString("raiseEvent"), reply["raiseEventData"]);
    });
    RunOrFail("Exception command", functionName, "Com01", [&] {
        // The command's own callback runs before the chest events, so listeners find whatever it
        // has changed.
        onComplete(reply);
        RaiseChestEvents(reply);
    });
}

}  // namespace

void PlayerManager::CallUpdateCommand(const std::string& command, bool shouldBlockOtherCommands,
                                      const Dict& commandParams, const std::string& errorCode,
                                      ReplyCallback onComplete) {
    // The caller's error code covers only the checks and the sending. What goes wrong while a
    // reply is handled has codes of its own.
    RunOrFail("Exception in update command", command, errorCode, [&] {
        if (!checkInitialized(Unowned([onComplete] { onComplete({}); }))) return;
        callUpdateFunction({command, shouldBlockOtherCommands, WithRemoteVars(commandParams), onComplete});
    });
}

Task<Dict> PlayerManager::QueueUpdateAsync(std::string functionName, Dict requestData,
                                           QueueUpdateOptions options) {
    const TaskSource<Dict> reply;
    // Missing player data is reported through the task, not through the catastrophic exit of
    // checkInitialized. IgnorePlayerData lets a command out before the data is there.
    if (!options.IgnorePlayerData && !rawPlayerData) {
        reply.SetFailure(PlayerDataUnavailableException());
        return reply.GetTask();
    }
    callUpdateFunction({std::move(functionName), options.Blocking,
                        options.IgnoreRemoteVars ? requestData : WithRemoteVars(requestData),
                        Unowned([reply](const Dict& data) { reply.SetResult(data); })});
    return reply.GetTask();
}

// False means that the caller must stop. In headless mode the callback has already run by then;
// without player data it has not, and the failure is shown instead.
bool PlayerManager::checkInitialized(const Action& headlessCallback) const {
    if (headlessMode) {
        headlessCallback();
        return false;
    }
    if (!rawPlayerData) ControlReplies::FailWithCode("Initial03.");
    return rawPlayerData.has_value();
}

Dict PlayerManager::WithRemoteVars(const Dict& request) const {
    // Writes into the Dict that was passed in, not into a copy, so the caller's request holds the
    // remote values afterwards too.
    request.Set("remoteVars", remoteConfigManager->GetValuesWithPrefix("REMOTE_"));
    return request;
}

void PlayerManager::SendBlocking(std::string functionName, Dict request, ReplyCallback onComplete) {
    callUpdateFunction({std::move(functionName), true, std::move(request), std::move(onComplete)});
}

void PlayerManager::SendAtOnce(std::string functionName, Dict request, ReplyCallback onComplete) {
    callUpdateFunction({std::move(functionName), false, std::move(request), std::move(onComplete)});
}

void PlayerManager::callUpdateFunction(Command command) {
    // After EndSession a new command is dropped without being counted, and its callback does not
    // run.
    if (isSessionOver) return;
    command.Number = ++commandsIssued;
    // The size counts both waiting and running commands. The exchange pushes the network wait once
    // when the limit is reached, and further commands leave it alone until Update has popped it.
    if (++sendQueueSize >= MAX_SEND_QUEUE && !std::exchange(networkWaitShown, true)) {
        ApplicationManager::inst->PushNetworkWait();
    }
    // Starts even while a blocking command runs, but counts as in progress. If blocking A and
    // at-once B are running, a queued C waits until both have finished.
    if (!command.IsBlocking) return StartCommand(std::move(command));
    commandQueue.push_back(std::move(command));
    processNextCommand();
}

void PlayerManager::Update() {
    // The flag is cleared only once the size is below the limit, so each push is matched by one
    // pop.
    if (sendQueueSize < MAX_SEND_QUEUE && std::exchange(networkWaitShown, false)) {
        ApplicationManager::inst->PopNetworkWait();
    }
}

void PlayerManager::processNextCommand() {
    if (commandsInProgress > 0 || commandQueue.empty()) return;
    Command next = std::move(commandQueue.front());
    commandQueue.pop_front();
    StartCommand(std::move(next));
}

void PlayerManager::EndSession() {
    isSessionOver = true;
    // The waiting commands were counted when issued but will not reach FinishCommand, so they are
    // taken off here, before the queue is cleared. Running ones stay counted until their reply.
    sendQueueSize -= static_cast<int>(commandQueue.size());
    commandQueue.clear();
}

void PlayerManager::StartCommand(Command command) {
    ++commandsInProgress;
    // Number follows the order of issue and StartNumber the order of starting. If 1 is running, 2
    // is queued and 3 goes at once, then 3 gets start number 2, and 2 gets 3.
    command.StartNumber = ++commandsStarted;
    commandStarts[command.Number] = command.StartNumber;
    // The command is captured by value, because it must last until the reply.
    CallBackend(command.FunctionName, command.Data).Then({this, [this, command](const Task<Value>& call) {
                                                              FinishCommand(command, call);
                                                          }});
}

Task<Value> PlayerManager::CallBackend(const std::string& functionName, const Dict& request) const {
    GameUtils::InsertGlobalRequestParams(request);
    return Functions::Call(
        shardingManager ? shardingManager->GetCommandShardedName(functionName) : functionName, request);
}

void PlayerManager::FinishCommand(const Command& command, const Task<Value>& call) {
    // Comes before the test for failure, so that a failed call also leaves the count and does not
    // hold the network wait open.
    --sendQueueSize;
    if (!call.IsSucceeded()) {
        return ReportFailedCall(command.FunctionName, MessageOf(call.Failure()), command.NetworkError);
    }
    replyingCommandStart = command.StartNumber;
    // Com00 is for what reading the reply or the exit checks throw, since the two later steps in
    // HandleReply catch their own exceptions.
    const bool isHandled = RunOrFail("Exception command", command.FunctionName, "Com00", [&] {
        HandleReply(command.FunctionName, call.Result().AsDict(), command.OnComplete);
    });
    // Every later reply holds what this command spent.
    std::erase_if(unconfirmedSpends,
                  [&](const UnconfirmedSpend& spend) { return spend.Command == command.Number; });
    commandStarts.erase(command.Number);
    if (!isHandled) return;
    // Lowered only after the callback has run. A blocking command that onComplete sends therefore
    // joins the end of the queue and does not start ahead of those already waiting.
    --commandsInProgress;
    processNextCommand();
}

}  // namespace vm
