#include "game/liveops/season/BattlePassConfigSO.h"
#include "local/backend/Quests.h"
#include "local/backend/Rewards.h"
#include "local/backend/SeasonPass.h"
#include "local/backend/Store.h"

namespace vm {
namespace {

Dict Reply(const CommandCall& call) {
    return {{"quests", Quests::RecordOf(call.Player())}};
}

Dict RefreshQuests(CommandCall& call) {
    Require(call.Db.HasPlayer(call.Uid), "Unknown player");
    Quests::Refresh(call.Player(), call.Db.Chance, call.Db.NowOf(call.Player()).UnixSeconds());
    return Reply(call);
}

/// A swap that comes too early, or for a slot that has nothing else, answers with the quests as they are.
Dict SwapQuest(CommandCall& call) {
    Require(call.Db.HasPlayer(call.Uid), "Unknown player");
    // An index of no slot is answered as one with nothing else is; only what is no index at all is refused.
    const int questNdx = RequireWhole(call.Request["questNdx"], std::numeric_limits<int>::min(),
                                      std::numeric_limits<int>::max(), "There is no such quest");
    Quests::Swap(call.Player(), questNdx, call.Db.Chance, call.Db.NowOf(call.Player()).UnixSeconds());
    return Reply(call);
}

Dict MarkQuestsSeen(CommandCall& call) {
    Require(call.Db.HasPlayer(call.Uid), "Unknown player");
    Quests::MarkSeen(call.Player());
    return Reply(call);
}

const CommandSet kCommands{
    {"bpRefreshQuests", RefreshQuests}, {"bpQuestSwap", SwapQuest}, {"bpMarkQuestsSeen", MarkQuestsSeen}};

/// Completes the quests, and pays their tokens into the pass as the match that completed them would.
void CompleteAllQuests(CommandCall& call) {
    SeasonPass::Refresh(call.Db, call.Player());
    const int tokens = Quests::CompleteAll(call.Player());
    const auto& season = SeasonPass::SeasonAt(call.Db.NowOf(call.Player()).UnixSeconds());
    SeasonPass::AddTokens(season, SeasonPass::CurrentRecord(call.Player()), tokens);
}

/// As if so many hours had gone by for the quests alone: new daily quests, swaps and season batches come
/// that much sooner.
template <int kHours>
void AdvanceQuests(CommandCall& call) {
    const Dict record = Quests::RecordOf(call.Player());
    for (const char* key : {"dailyAt", "expiresAt", "seasonAt", "swapAt"}) {
        if (record.Contains(key)) record.Set(key, record.GetLong(key) - std::int64_t{kHours} * 3600);
    }
    Quests::Refresh(call.Player(), call.Db.Chance, call.Db.NowOf(call.Player()).UnixSeconds());
}

const DevelopmentActionSet kDevelopmentActions{{"questcompleteall", CompleteAllQuests},
                                               {"questtime24", AdvanceQuests<24>},
                                               {"questtime72", AdvanceQuests<72>}};

}  // namespace
}  // namespace vm
