/*
 * Holds the popups still waiting for the player and hands out those for one location. A raw
 * backend list replaces the held one whole, through AssignRaw or RefreshAllPopupsAsync. Screens
 * take copies from GetUnseen and give the shown ones to MarkSeenAsync, which drops them here
 * before it tells the backend through queueUpdate.
 */
#include "game/player/PopupsManager.h"

#include "game/foundation/util/GameUtils.h"

namespace vm {
namespace {

// The texts of the enumerations' values, in their order. Unrecognized has none.
const List SerializableTypes{nullptr, "rate", "popup", "pcgid_remind", "error"};
const List SerializableLocations{nullptr, "postMatch", "launch"};

template <class Enum>
Enum ParseText(const List& texts, const Value& text) {
    // The index in the list is the enumeration's value: "launch" is at 2, which is
    // PopupLocation::Launch. A text not found gives a negative index, raised to 0, Unrecognized.
    return static_cast<Enum>(std::max(0, texts.IndexOf(text)));
}

}  // namespace

PopupsManager::Popup PopupsManager::Popup::Parse(const Value& raw) {
    if (!raw.IsDict()) return {};
    Popup popup{.Type = ParseText<PopupType>(SerializableTypes, raw["type"])};
    if (raw["id"].IsString()) popup.Id = raw["id"].AsString();
    for (const Value& location : raw["locations"].IsList() ? raw["locations"].AsList() : List()) {
        popup.Locations.push_back(ParseText<PopupLocation>(SerializableLocations, location));
    }
    return popup;
}

// An Unrecognized type or location is written as null, since Parse does not keep the text it could
// not match.
Dict PopupsManager::Popup::Serialize() const {
    List locations;
    for (const PopupLocation location : Locations)
        locations.Add(SerializableLocations[static_cast<int>(location)]);
    return {{"type", SerializableTypes[static_cast<int>(Type)]},
            {"id", Id ? Value(*Id) : nullptr},
            {"locations", locations}};
}

PopupsManager::PopupsManager(QueueUpdateDelegate queueUpdate) : queueUpdate(std::move(queueUpdate)) {
    // The parameter has the same name and has been moved from, so the test must go through this->.
    if (!this->queueUpdate) throw Error("PopupsManager needs its queueUpdate");
}

void PopupsManager::AssignRaw(const Value& rawData) {
    popups.clear();
    for (const Value& raw : rawData.IsList() ? rawData.AsList() : List()) popups.push_back(Popup::Parse(raw));
}

std::vector<PopupsManager::Popup> PopupsManager::GetUnseen(PopupLocation location) const {
    std::vector<Popup> unseen = popups;
    std::erase_if(unseen,
                  [&](const Popup& popup) { return std::ranges::count(popup.Locations, location) == 0; });
    return unseen;
}

Task<> PopupsManager::MarkSeenAsync(std::vector<Popup> seen) {
    List removed;
    for (const Popup& popup : seen) {
        // Equality covers type, id and locations. Equal entries go together and are reported once;
        // a popup no longer on the list is not reported.
        if (std::erase(popups, popup) > 0) removed.Add(popup.Serialize());
    }
    if (removed.IsEmpty()) co_return;
    try {
        co_await queueUpdate("markPopupsSeen", {{"popups", removed}}, {});
    } catch (const IgnorableException& failure) {
        GameUtils::LogException(failure, "Caught ignorable error when marking popups as seen");
    }
}

Task<> PopupsManager::RefreshAllPopupsAsync() {
    // The old list stays in place until the reply arrives, and also if the command throws.
    const Dict reply = co_await queueUpdate("getAllPopups", {}, {});
    AssignRaw(reply["popups"]);
}

}  // namespace vm
