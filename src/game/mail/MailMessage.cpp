/*
 * Turns one raw mail entry into typed fields and writes the seen and collected flags back to it.
 * Values that are absent or of the wrong type become empty text, false, 0 or kNoTime, so an odd
 * entry still gives a usable view.
 */
#include "game/mail/MailMessage.h"

#include "game/player/PlayerManager.h"

namespace vm {
namespace {

std::string TextOf(const Value& value) {
    return value.IsString() ? value.AsString() : std::string();
}

bool FlagOf(const Value& value) {
    return value.IsBool() && value.AsBool();
}

int NumberOf(const Value& value) {
    return value.IsNumber() ? value.AsInt() : 0;
}

// Takes the message by value, since the load may outlast the caller's view.
Task<Ptr<LoadedMailMessage>> LoadMessage(MailMessage message) {
    Ptr<ILoadedDisplayableReward> loaded;
    if (message.Reward) loaded = co_await message.Reward->LoadDisplayableRewardAsync();
    co_return New<LoadedMailMessage>(std::move(message), std::move(loaded));
}

}  // namespace

MailMessage::MailMessage(Dict entry) : entry(std::move(entry)) {
    // The parameter has been moved from and hides the member, hence the explicit this.
    const Dict& e = this->entry;
    Id = TextOf(e["id"]);
    AnalyticsName = TextOf(e["an"]);
    Type = TextOf(e["type"]);
    if (e["data"].IsDict()) Payload = e["data"].AsDict();
    const Value& loot = e["loot"];
    if (loot["item"].IsDict() && PlayerManager::inst) {
        Reward = PlayerManager::inst->GetDisplayableRewardLoadable(TextOf(loot["item"]["type"]),
                                                                   TextOf(loot["item"]["name"]));
    }
    Quantity = NumberOf(loot["quantity"]);
    Tier = NumberOf(loot["tier"]);
    AutoResolve = FlagOf(e["auto"]);
    Seen = FlagOf(e["seen"]);
    Collected = FlagOf(e["collected"]);
    // The entry's own guild id wins over the payload's.
    GuildID = e["guildID"].IsString() ? e["guildID"].AsString()
              : Payload               ? TextOf((*Payload)["guildID"])
                                      : "";
    CreatedTime = e["createdAt"].IsNumber() ? DateTime::FromUnixSeconds(e["createdAt"].AsDouble()) : kNoTime;
}

void MailMessage::MarkSeen() {
    Seen = true;
    // Written to the shared entry as well as the field, so views built later read it too.
    entry.Set("seen", true);
}

void MailMessage::MarkCollected() {
    Collected = true;
    entry.Set("collected", true);
}

Task<Ptr<LoadedMailMessage>> MailMessage::LoadAsync() const {
    return LoadMessage(*this);
}

}  // namespace vm
