// The server tells what an entity did as a queue of short codes with arguments. Each topic's file holds its
// handlers and ends with its rows of the code table; "ps" and "il" belong to BasePawn.
#pragma once

#include <span>

#include "game/combat/presentation/DynamicPawn.h"

namespace vm {

/// Reads an action's arguments. One that is missing or of the wrong kind throws, which ends that action.
class ActionArguments {
public:
    explicit ActionArguments(const ActionQueueEntry& entry) : Entry(entry) {}

    const ActionQueueEntry& Entry;

    int Int(std::string_view key) const { return Entry.Data.At(key).AsInt(); }
    float Float(std::string_view key) const { return Entry.Data.At(key).AsFloat(); }
    bool Bool(std::string_view key) const { return Entry.Data.At(key).AsBool(); }
    /// Empty when it is absent.
    std::string String(std::string_view key) const;
    /// An entity's.
    std::string Id(std::string_view key) const { return std::to_string(Int(key)); }

    // A place on the floor. Named coordinates are world units, and positional ones hundredths.
    Vec3 Point(std::string_view x, std::string_view z) const { return {Float(x), 0, Float(z)}; }
    Vec3 Point(int x, int z) const { return {Entry.GetFixedNumber(x), 0, Entry.GetFixedNumber(z)}; }
};

namespace ActionPlayback {

/// In order, within the call. An action that fails is logged, and the next one plays.
void Play(DynamicPawn& pawn, const ActionQueue& actions);

/// One row of the code table.
struct Handler {
    std::string_view Code;
    void (*Play)(DynamicPawn& pawn, const ActionArguments& args);
};

/// Casts, named effects, channels and forecasts.
std::span<const Handler> AbilityHandlers();
/// Hits and statuses.
std::span<const Handler> HitHandlers();
/// Jumps, deaths and portals.
std::span<const Handler> MovementHandlers();

/// None when the id is unknown or names an interactable.
Ref<DynamicPawn> FindFighter(std::string_view id);
/// Hands over the template, or none when there is no such effect, in a later frame.
void LoadEffect(const DynamicPawn& pawn, std::string_view name,
                Callback<void(const Template<GameObject>&)> onLoaded);

}  // namespace ActionPlayback
}  // namespace vm
