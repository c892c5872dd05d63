/*
 * Sends the guild chat commands: posting a line or an emote, marking messages as seen and
 * reporting one. Lines and emotes use the same backend command with a different parameter and
 * share the reply handler that OnPosted builds. The cached messages are left to
 * GuildChatDataProvider, which MarkChatSeen reaches through Event_GuildChatSeen.
 */
#include "game/social/guilds/GuildManager.h"

#include <fmt/format.h>

#include "core/Text.h"
#include "game/foundation/AnalyticsManager.h"
#include "game/foundation/ApplicationManager.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/localization/LocalizationUtilities.h"
#include "game/player/PlayerManager.h"
#include "game/social/guilds/GuildsSO.h"

namespace vm {
namespace {

/// The new message's id: the reply's text, none for another type, and empty without one.
std::optional<std::string> PostedId(const Dict& reply) {
    if (!reply.Contains("id")) return "";
    return reply["id"].IsString() ? std::optional(reply["id"].AsString()) : std::nullopt;
}

bool HasValidationErrors(const Dict& reply) {
    return reply["validation_errors"].IsDict();
}

/// The handling that lines and emotes share: logs the post, shows a chat ban, and hands on the new message.
auto OnPosted(GuildManager::PostedCallback onComplete, std::string eventName, Dict details) {
    // The arguments are moved into the handler because it runs after this function and its caller
    // have returned.
    return [onComplete = std::move(onComplete), eventName = std::move(eventName),
            details = std::move(details)](const Dict& reply) {
        // A refused post is not logged, and of the refusals only a chat ban is shown.
        if (!HasValidationErrors(reply)) {
            AnalyticsManager::LogEvent(eventName, details);
        } else if (reply.GetDict("validation_errors").Contains("chat_ban")) {
            ApplicationManager::inst->ShowSimpleError(
                LocalizationUtilities::TryGetTranslation("guild_chat_banned"));
        }
        const std::optional<std::string> id = PostedId(reply);
        // Without a usable id onComplete is not called. A missing or non-integer "ts" is handed on
        // as 0.
        if (id && !id->empty()) onComplete(*id, reply["ts"].IsInteger() ? reply["ts"].AsLong() : 0);
    };
}

}  // namespace

void GuildManager::PostChat(const std::string& line, PostedCallback onComplete) {
    // The filtered text is both what is sent and what char_count measures.
    const std::string sent = guildConfig->RemoveChatPattern(line);
    Dict details = getBaseAnalyticsParams();
    details.Set("char_count", Text::Length(sent));
    PlayerManager::inst->CallUpdateCommand(
        "guilds-postChat", false, {{"message", sent}}, kErrorCode_PostChat,
        Unowned(OnPosted(std::move(onComplete), "guild_post_chat", details)));
}

void GuildManager::PostEmote(const std::string& emoteId, PostedCallback onComplete) {
    Dict details = getBaseAnalyticsParams();
    details.Set("emote", emoteId);
    PlayerManager::inst->CallUpdateCommand(
        "guilds-postChat", false, {{"emote", emoteId}}, kErrorCode_PostEmote,
        Unowned(OnPosted(std::move(onComplete), "guild_post_emote", details)));
}

void GuildManager::MarkChatSeen(const std::string& messageKey, std::int64_t time) {
    // Raised before the command goes out, so the unseen count drops without waiting for the
    // backend.
    EventManager::TriggerEvent(Event_GuildChatSeen, messageKey);
    // The room goes along because a message key has meaning only within its room; LoadSeenKey
    // checks the same pair.
    const Dict room{{"shard", GetMyGuildChatRoomShard()}, {"key", GetMyGuildChatRoomKey()}};
    PlayerManager::inst->CallUpdateCommand(
        "guilds-markChatSeen", false, {{"chatRoomID", room}, {"key", messageKey}, {"ts", time}},
        kErrorCode_MarkChatSeen, Unowned([](const Dict&) { AnalyticsManager::LogEvent("guild_chat_seen"); }));
}

void GuildManager::ReportChat(const std::string& playerId, const std::string& messageId, Action onSuccess,
                              Action onFailure) {
    ApplicationManager::inst->PushNetworkWait();
    Dict details = getBaseAnalyticsParams();
    details.SetAll({{"reportee_id", playerId}, {"message_id", messageId}});
    PlayerManager::inst->CallUpdateCommand(
        "guilds-reportChat", false, {{"id", playerId}, {"messageId", messageId}}, kErrorCode_ReportChat,
        Unowned([=](const Dict& reply) {
            // Comes before the branches so that success and failure both balance the push above.
            ApplicationManager::inst->PopNetworkWait();
            // Only a boolean true counts as resolved; a missing value or another type goes to
            // onFailure.
            if (!(reply["resolved"].IsBool() && reply["resolved"].AsBool())) return onFailure();
            AnalyticsManager::LogEvent("guild_report_member", details);
            onSuccess();
        }));
}

}  // namespace vm
