#pragma once

#include "game/player/QueueUpdate.h"

namespace vm {

enum class PopupType { Unrecognized, Rate, Message, AccountReminder, Error };
enum class PopupLocation { Unrecognized, PostMatch, Launch };

/// The popups that the backend has queued for the player and that are still to be shown.
class PopupsManager : public Object {
public:
    /// One of them, with the places where it may appear.
    struct Popup {
        /// Takes anything; what it does not know is Unrecognized.
        static Popup Parse(const Value& raw);
        Dict Serialize() const;
        bool operator==(const Popup&) const = default;

        PopupType Type = PopupType::Unrecognized;
        /// For a message or an error, also its term or text.
        std::optional<std::string> Id;
        std::vector<PopupLocation> Locations;
    };

    explicit PopupsManager(QueueUpdateDelegate queueUpdate);

    void AssignRaw(const Value& rawData);
    std::vector<Popup> GetUnseen(PopupLocation location) const;
    /// They leave the list at once, and for good.
    Task<> MarkSeenAsync(std::vector<Popup> seen);
    Task<> RefreshAllPopupsAsync();

private:
    QueueUpdateDelegate queueUpdate;
    std::vector<Popup> popups;
};

}  // namespace vm
