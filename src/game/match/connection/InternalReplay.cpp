/*
 * Records the messages of a match with their time offsets, stores them as JSON in numbered files
 * and feeds them back at the same pace. OnMessage appends while capturing; Save and Load move the
 * whole list to and from disk. For playback, LoadReplay fills the list and completes the room
 * setup, and from SetMatchStarted until SetMatchEnded each Update hands over the entries that have
 * come due.
 */
#include "game/match/connection/InternalReplay.h"

#include "core/Codec.h"
#include "engine/device/Profile.h"
#include "game/foundation/util/GameUtils.h"
#include "game/match/connection/RaidNetworkController.h"

namespace vm {
namespace {

/// A whole match is far more than any one message.
constexpr CodecLimits kReplayLimits{.Bytes = 256 << 20, .Values = kTrustedLimits.Values};

std::string FileOfSlot(int index) {
    return fmt::format("Replays/Replay_{}.json", index);
}

}  // namespace

void InternalReplay::Initialize() {
    startTime = Time::Real();
    messages.Clear();
}

void InternalReplay::StopCapture() {
    IsCapturing = false;
    messages.Clear();
}

void InternalReplay::OnMessage(const std::string& commandName, const Value& m) {
    if (!IsCapturing || !m.HasValue()) return;
    messages.Add(Dict{{"t", Time::Real() - startTime}, {"c", commandName}, {"m", m}});
}

void InternalReplay::Save(int index) const {
    const std::string file = FileOfSlot(index);
    try {
        Profile::WriteFile(file, Json::Write(messages));
        Log::Info("Saving Replay to {}", file);
    } catch (const std::exception& failure) {
        GameUtils::LogException(failure, "Could not save " + file);
    }
}

bool InternalReplay::Load(int index) {
    const std::string file = FileOfSlot(index);
    try {
        const std::optional<std::string> text = Profile::ReadFile(file);
        if (!text) throw Error("There is no such file");
        messages = Json::Parse(*text, kReplayLimits).AsList();
        Log::Info("Loading Replay of {}", file);
        return true;
    } catch (const std::exception& failure) {
        GameUtils::LogException(failure, "Could not load " + file);
        return false;
    }
}

Value InternalReplay::GetMessage(int index) const {
    return index < messages.Count() ? messages[index] : Value();
}

VM_DESCRIBE(InternalReplayNetworkController, NetworkController) {}

void InternalReplayNetworkController::OnCreate() {
    NetworkController::OnCreate();
    if (inst) Destroy(inst->GetObject());
    inst = this;
    DontDestroyOnLoad(GetObject());
}

void InternalReplayNetworkController::LoadReplay(int index, const Action& onConnect,
                                                 CloseCallback closeCallback) {
    onClose = std::move(closeCallback);
    IsFromLoad = GetInternalReplay()->Load(index);
    // A failed load has already cleared IsFromLoad, so IsReplaying answers false by the time the
    // callback runs.
    if (!IsFromLoad) return onClose("The replay cannot be read", false);
    FinalizeRoomSetup(onConnect, "", "");
}

void InternalReplayNetworkController::SetMatchStarted() {
    isMatchStarted = true;
    startTime = Time::Now();
    currentMessagesIndex = 0;
}

// What is left of the replay must not play into the next match.
void InternalReplayNetworkController::SetMatchEnded() {
    IsFromLoad = false;
    isMatchStarted = false;
}

void InternalReplayNetworkController::Update() {
    // Several entries can fall due in one frame. With entries at 1.0, 1.2 and 3.0 and 1.5 seconds
    // elapsed, the first two play in order and the index rests on the third. isMatchStarted is
    // tested before each entry, so a handler that ends the match stops the rest.
    while (isMatchStarted && PlayIfDue(GetInternalReplay()->GetMessage(currentMessagesIndex))) {
        ++currentMessagesIndex;
    }
}

/// An entry that fails counts as played.
bool InternalReplayNetworkController::PlayIfDue(const Value& entry) const {
    if (entry.IsAbsent()) return false;
    std::string commandName;
    try {
        // Read inside the try, since a malformed entry can throw here too. Were it not counted as
        // played, the loop would meet the same entry in every frame and never get past it.
        if (entry["t"].AsDouble() > Time::Now() - startTime) return false;
        commandName = entry["c"].AsString();
        RaidNetworkController::inst->OnInternalReplayMessage(commandName, entry["m"]);
    } catch (const std::exception& failure) {
        LogMessageFailure(commandName, failure, entry);
    }
    return true;
}

}  // namespace vm
