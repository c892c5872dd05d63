/*
 * Plays a pawn's queued actions in order, finding the handler of each by its type code. PlayEntry
 * offers an entry to the pawn first and then to the handler tables of the topics. The handlers
 * share FindFighter and LoadEffect to resolve targets and effects.
 */
#include "game/combat/presentation/ActionPlayback.h"

#include "game/combat/definitions/EffectAddress.h"
#include "game/foundation/GameOperationsDirector.h"
#include "game/match/MatchController.h"
#include "game/match/ui/HPBarUIController.h"

namespace vm {

std::string ActionArguments::String(std::string_view key) const {
    std::string text;
    // The outcome is not checked: if the key cannot be read, the caller gets what text holds,
    // which starts out empty.
    Entry.Data.TryGetString(key, text);
    return text;
}

namespace ActionPlayback {
namespace {

void WriteOnBars(const DynamicPawn& pawn, const ActionArguments& args, const std::string& text) {
    const int line = args.Int("i");
    const double seconds = args.Entry.Data.At("d").AsDouble();
    pawn.ForEachBar([&](auto& bar) { bar.SetBotDebugText(line, text, seconds); });
}

void BotDebugText(DynamicPawn& pawn, const ActionArguments& args) {
    WriteOnBars(pawn, args, args.String("t"));
}

void BotDebugValue(DynamicPawn& pawn, const ActionArguments& args) {
    // Label and value are joined without a separator, so "t" must bring its own.
    WriteOnBars(pawn, args, args.String("t") + args.Entry.Data.At("v").ToString());
}

constexpr Handler kDebugHandlers[] = {
    {"bdt", BotDebugText},
    {"bdtv", BotDebugValue},
};

// Takes the first match in the order of topics. The pointer outlives the local spans because they
// view constant arrays.
const Handler* FindHandler(std::string_view code) {
    const std::span<const Handler> topics[] = {HitHandlers(), AbilityHandlers(), MovementHandlers(),
                                               kDebugHandlers};
    for (const std::span<const Handler> handlers : topics) {
        const auto found = std::ranges::find(handlers, code, &Handler::Code);
        if (found != handlers.end()) return &*found;
    }
    return nullptr;
}

void PlayEntry(DynamicPawn& pawn, const ActionQueueEntry& entry) {
    // An entry that the pawn handles itself never reaches the tables, so a pawn can override a
    // shared code.
    if (pawn.TryHandleActionQueueItem(entry)) return;
    if (const Handler* handler = FindHandler(entry.Type)) return handler->Play(pawn, ActionArguments(entry));
    Log::Warning("Unrecognized action with type '{}' on entity '{}'", entry.Type, pawn.EntityId);
}

}  // namespace

void Play(DynamicPawn& pawn, const ActionQueue& actions) {
    for (const ActionQueueEntry& entry : actions) {
        // The try is inside the loop so that a failing entry is reported and the rest still play.
        try {
            PlayEntry(pawn, entry);
        } catch (const std::exception& failure) {
            ActionQueueEntry::ReportFailure(entry.Type, failure);
        }
    }
}

Ref<DynamicPawn> FindFighter(std::string_view id) {
    // Can come back empty, for one when the entity is not a DynamicPawn.
    return MatchController::inst->GetEntityById(id).As<DynamicPawn>();
}

void LoadEffect(const DynamicPawn& pawn, std::string_view name,
                Callback<void(const Template<GameObject>&)> onLoaded) {
    GameOperationsDirector::inst->LoadAssetAsyncThreadSafe<GameObject>(
        pawn.GetObject(), EffectAddress::FromName(name),
        Unowned([onLoaded](const Task<AssetHandle<GameObject>>& load) {
            // Calls back on failure too, with a null template, so that the caller can report it.
            onLoaded(load.Failure() ? nullptr : load.Result().Asset());
        }));
}

}  // namespace ActionPlayback
}  // namespace vm
