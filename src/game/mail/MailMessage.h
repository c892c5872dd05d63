// Server mail as the player document holds it under "messages". A MailMessage is a short-lived view over one
// entry: the document keeps the state, and every read of the list builds new views over the same entries.
#pragma once

#include <limits>

#include "core/Task.h"
#include "core/Time.h"
#include "core/Value.h"
#include "game/economy/RewardContracts.h"

namespace vm {

class ILoadedDisplayableReward;
class LoadedMailMessage;

/// One message of the player's mail.
class MailMessage {
public:
    static constexpr const char* TypeSeasonRollover = "SeasonRollover";
    static constexpr const char* TypeRemotePopup = "RemotePopup";
    static constexpr const char* TypeSimplePopup = "SimplePopup";
    static constexpr const char* TypeAccountReminder = "AccountRemind";
    static constexpr const char* TypeLoot = "Loot";
    static constexpr const char* TypeInboxMessage = "Inbox";

    /// What an inbox message does, from the payload's "type".
    enum class InboxMessageTypes {
        Normal = 1,
        Loot = 2,
        Shop = 3,
        Url = 4,
        Events = 5,
        Gear = 6,
        BattlePass = 7,
        GuildInvite = 8
    };

    explicit MailMessage(Dict entry);

    std::string Id;
    std::string AnalyticsName;
    std::string Type;
    /// The entry's own "data", or null.
    std::optional<Dict> Payload;
    /// None when the message carries nothing, or an item of a kind that the client does not know.
    Asset<IDisplayableRewardLoadable> Reward;
    int Quantity = 0;
    int Tier = 0;
    bool AutoResolve = false;
    bool Seen = false;
    bool Collected = false;
    std::string GuildID;
    /// The earliest time there is, kNoTime, when the entry has none.
    DateTime CreatedTime;
    bool HasCreatedTime() const { return CreatedTime != kNoTime; }

    static constexpr DateTime kNoTime{std::numeric_limits<std::int64_t>::min()};

    void MarkSeen();
    void MarkCollected();
    /// The message with its reward's display. Fails when the reward does not load.
    Task<Ptr<LoadedMailMessage>> LoadAsync() const;

private:
    Dict entry;
};

/// A message whose reward's display is in memory, for as long as somebody holds it.
class LoadedMailMessage : public Object {
public:
    LoadedMailMessage(MailMessage message, Ptr<ILoadedDisplayableReward> reward)
        : Message(std::move(message)), Reward(std::move(reward)) {}

    MailMessage Message;
    /// None for a message without a reward.
    Ptr<ILoadedDisplayableReward> Reward;
};

}  // namespace vm
