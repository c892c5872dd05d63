#include "local/backend/Quests.h"
#include "local/backend/Rewards.h"

namespace vm {
namespace {

Dict Reply(const CommandCall& call) {
    return {{"quests", Quests::RecordOf(call.Player())}};
}

Dict RefreshQuests(CommandCall& call) {
    Require(call.Db.HasPlayer(call.Uid), "Unknown player");
    Quests::Refresh(call.Player(), call.Db.Chance, call.Db.Now.UnixSeconds());
    return Reply(call);
}

/// A swap that comes too early, or for a slot that has nothing else, answers with the quests as they are.
Dict SwapQuest(CommandCall& call) {
    Require(call.Db.HasPlayer(call.Uid), "Unknown player");
    Quests::Swap(call.Player(), call.Request.At("questNdx").AsInt(), call.Db.Chance,
                 call.Db.Now.UnixSeconds());
    return Reply(call);
}

Dict MarkQuestsSeen(CommandCall& call) {
    Require(call.Db.HasPlayer(call.Uid), "Unknown player");
    Quests::MarkSeen(call.Player());
    return Reply(call);
}

const CommandSet kCommands{
    {"bpRefreshQuests", RefreshQuests}, {"bpQuestSwap", SwapQuest}, {"bpMarkQuestsSeen", MarkQuestsSeen}};

}  // namespace
}  // namespace vm
