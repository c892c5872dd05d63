/*
 * Runs the guild membership commands: creating, editing, finding, joining and leaving a guild, and
 * managing its members. A method builds the parameters, sends them through one of the GuildCommand
 * constants and finishes in a reply handler that shares ownership of the manager. Refusals come
 * inside an ordinary reply under "validation_errors", so handlers that can be refused check that
 * before they use the rest. On success AdoptGuild stores the guild before Event_JoinedOrLeftGuild
 * is raised, since listeners such as the chat provider read the new guild from the manager. Where
 * a network wait is pushed, the handler pops it first.
 */
#include "game/social/guilds/GuildManager.h"

#include "core/Text.h"
#include "game/economy/CurrencySO.h"
#include "game/foundation/AnalyticsManager.h"
#include "game/foundation/ApplicationManager.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/localization/LocalizationUtilities.h"
#include "game/player/PlayerManager.h"
#include "game/social/guilds/GuildsSO.h"

namespace vm {
namespace {

/// A backend command with the code that is shown when it cannot be sent.
struct GuildCommand {
    const char* Name;
    const char* ErrorCode;
    bool IsBlocking;

    /// `onReply` owns what it captures: the reply may come after a new fetch has replaced the manager.
    template <class Handler>
    void Send(const Dict& parameters, Handler onReply) const {
        PlayerManager::inst->CallUpdateCommand(Name, IsBlocking, parameters, ErrorCode,
                                               Unowned(std::move(onReply)));
    }
};

constexpr GuildCommand kCreate{"guilds-create", GuildManager::kErrorCode_Create, true};
constexpr GuildCommand kModify{"guilds-modify", GuildManager::kErrorCode_Modify, true};
constexpr GuildCommand kFind{"guilds-find", GuildManager::kErrorCode_Find, false};
constexpr GuildCommand kJoin{"guilds-join", GuildManager::kErrorCode_Join, true};
constexpr GuildCommand kRequestJoin{"guilds-requestJoin", GuildManager::kErrorCode_RequestJoin, true};
constexpr GuildCommand kLeave{"guilds-leave", GuildManager::kErrorCode_Leave, true};
constexpr GuildCommand kPromote{"guilds-promoteMember", GuildManager::kErrorCode_Promote, false};
constexpr GuildCommand kDemote{"guilds-demoteMember", GuildManager::kErrorCode_Demote, false};
constexpr GuildCommand kKick{"guilds-kickMember", GuildManager::kErrorCode_Kick, false};
constexpr GuildCommand kRespondInvite{"guilds-respondInvite", GuildManager::kErrorCode_RespondInvite, false};
constexpr GuildCommand kInvite{"guilds-inviteJoin", GuildManager::kErrorCode_Invite, false};
constexpr GuildCommand kRespondJoinRequest{"guilds-respondJoinRequest",
                                           GuildManager::kErrorCode_RespondJoinRequest, false};

constexpr const char* kValidationErrors = "validation_errors";
constexpr const char* kInvalidName = "invalid_name";
constexpr const char* kInvalidDescription = "invalid_description";
constexpr const char* kAlreadyInGuild = "already_in_guild";
/// Shown for a refusal of create or modify that has no message of its own.
constexpr const char* kRefusedText = "guild_error_refused";

/// The refusal keys and their messages, in the order in which they are looked for.
using ErrorTexts = std::vector<std::pair<const char*, const char*>>;

// "already_in_guild" must stay first here and in kRequestJoinErrors: HandleJoinRefusal takes the
// front entry's text for it.
const ErrorTexts kJoinErrors{{kAlreadyInGuild, "guild_in_guild_error_label"},
                             {"guild_full", "guild_join_error_full"},
                             {"guild_not_open", "guild_join_error_not_open"},
                             {"unmet_requirements", "guild_join_error_unmet_requirements"}};
const ErrorTexts kRequestJoinErrors{{kAlreadyInGuild, "guild_in_guild_error_label"},
                                    {"guild_full", "guild_join_error_full"},
                                    {"already_requested", "guild_request_join_error_already_requested"},
                                    {"requests_disallowed", "guild_request_join_error_requests_disallowed"},
                                    {"too_many_requests", "guild_request_join_error_too_many_requests"}};
// RespondToGuildInvite goes through this whole list and shows each match, so the order here is the
// order of the messages.
const ErrorTexts kRespondInviteErrors{{"guild_full", "guild_join_error_full"},
                                      {"invite_expired", "guild_invite_error_expired"},
                                      {kAlreadyInGuild, "guild_in_guild_error_label"}};
// "already_in_guild" is about the player who asked to join, not the local one, hence its own text
// and no reload.
const ErrorTexts kRespondJoinRequestErrors{
    {"guild_full", "guild_guild_full_error_label"},
    {"request_already_processed", "guild_respond_join_request_error_already_processed"},
    {kAlreadyInGuild, "guild_invite_error_in_another_guild"}};

/// The refusals of a reply; none when it has none.
std::optional<Dict> ValidationErrors(const Dict& reply) {
    // A "validation_errors" that is not a dictionary counts as no refusal, and the caller goes on
    // as after a success.
    return reply[kValidationErrors].IsDict() ? std::optional(reply.GetDict(kValidationErrors)) : std::nullopt;
}

void ShowError(const char* textKey, bool reloadAfterClose = false) {
    ApplicationManager::inst->ShowSimpleError(LocalizationUtilities::TryGetTranslation(textKey),
                                              reloadAfterClose);
}

/// Shows the message of the first refusal that has one. Gives the key that was shown, or none.
const char* ShowFirstError(const Dict& errors, const ErrorTexts& texts) {
    // The list decides the order, not the reply. With kJoinErrors, a reply holding both
    // "unmet_requirements" and "guild_full" shows only the text for the full guild.
    for (const auto& [key, text] : texts) {
        if (!errors.Contains(key)) continue;
        ShowError(text, false);
        return key;
    }
    return nullptr;
}

/// Refusals of a join or a request to join. "already_in_guild" means that the client is behind: reload.
void HandleJoinRefusal(const Dict& errors, const ErrorTexts& texts, const Action& onFailure) {
    // The reload takes the place of onFailure, which is not called in this case.
    if (errors.Contains(kAlreadyInGuild)) return ShowError(texts.front().second, true);
    ShowFirstError(errors, texts);
    // Runs even when no refusal had a text, so the caller learns of unknown refusals too.
    onFailure();
}

bool HoldsGuild(const Dict& reply) {
    // These are the two parts that AdoptGuild reads without checking, so this is the test to make
    // where a reply may come without a guild.
    return reply["id"].IsString() && reply["guild"].IsDict();
}

Dict FormOptions(const std::string& description, int requiredTrophies, const std::string& badgeId,
                 const std::string& visibility, const std::string& location) {
    // The options that create and modify have in common. The name is absent because only Create
    // sends one.
    return {{"description", description},
            {"badgeID", badgeId},
            {"visibility", visibility},
            {"requirements", Dict{{"trophy", requiredTrophies}}},
            {"filters", Dict{{"location", location}}}};
}

/// Create and modify: the form's own checks have callbacks; any other refusal is shown.
bool HandleFormRefusal(const Dict& reply, const Action& onInvalidName, const Action& onInvalidDescription,
                       const Action& onRefused) {
    const std::optional<Dict> errors = ValidationErrors(reply);
    if (!errors) return false;
    // The name is looked at first, so a form with both fields refused reports only the name. A
    // refused field has its own callback, shows no message and does not call onRefused.
    if (errors->Contains(kInvalidName)) {
        onInvalidName();
    } else if (errors->Contains(kInvalidDescription)) {
        onInvalidDescription();
    } else {
        ShowError(errors->Contains(kAlreadyInGuild) ? "guild_in_guild_error_label" : kRefusedText);
        onRefused();
    }
    // True tells the caller that the reply is dealt with and holds no guild to adopt.
    return true;
}

/// Network-wait indicator around a reply.
void PopWait() {
    ApplicationManager::inst->PopNetworkWait();
}

}  // namespace

// Expects a string "id" and a dictionary "guild" in the reply. It raises no event, because only
// the caller knows whether the membership has changed.
void GuildManager::AdoptGuild(const Dict& reply) {
    isInGuild = true;
    myGuildData->Update(reply["id"].AsString(), reply.GetDict("guild"));
}

void GuildManager::Create(const std::string& name, const std::string& description, int requiredTrophies,
                          const std::string& badgeId, const std::string& visibility,
                          const std::string& location, Action onComplete, Action onInvalidName,
                          Action onInvalidDescription, CostCallback onCannotAfford, Action onRefused) {
    const ShopCost cost = GetCreateCost();
    // Checked before anything is sent; a player who cannot pay gets onCannotAfford and no other
    // callback.
    if (!PlayerManager::inst->CanAffordAmount(cost.currency, cost.amount))
        return onCannotAfford(cost.currency, cost.amount);
    Dict options = FormOptions(description, requiredTrophies, badgeId, visibility, location);
    options.Set("name", SanitizeName(name));
    // Captures by copy, including the cost checked above, so the amount spent later is the one
    // that was checked even if the price changes meanwhile.
    kCreate.Send({{"options", options}}, [=, self = Share(this)](const Dict& reply) {
        if (HandleFormRefusal(reply, onInvalidName, onInvalidDescription, onRefused)) return;
        // Adopting comes before the event and the log, which both read the manager's guild.
        self->AdoptGuild(reply);
        EventManager::TriggerEvent(Event_JoinedOrLeftGuild);
        // One id goes into both the analytics entry and the resource event, so the two can be
        // matched.
        const std::string transId = PlayerManager::NewTransactionId();
        // The local balance is touched only once the reply has shown no refusal, so a refused
        // creation needs no refund.
        PlayerManager::inst->HandlePredictiveCurrencySpend(cost);
        Dict details = self->getBaseAnalyticsParams();
        details.SetAll({{"badge", self->GetBadgeID()}, {"trans_id", transId}});
        AnalyticsManager::LogEvent("guild_create", details);
        // The change is given as a signed amount: a cost of 500 is reported as -500.
        PlayerManager::RaiseResourceUpdatedEvent({transId, "guild_create", "", "", ""}, *cost.currency,
                                                 -cost.amount);
        onComplete();
    });
}

void GuildManager::Save(const std::string& description, int requiredTrophies, const std::string& badgeId,
                        const std::string& visibility, const std::string& location, Action onComplete,
                        Action onInvalidName, Action onInvalidDescription, Action onRefused) {
    kModify.Send({{"options", FormOptions(description, requiredTrophies, badgeId, visibility, location)}},
                 [=, self = Share(this)](const Dict& reply) {
                     if (HandleFormRefusal(reply, onInvalidName, onInvalidDescription, onRefused)) return;
                     // A reply without a guild leaves the stored data as it is. No joined-or-left
                     // event follows, since editing does not change the membership and would
                     // needlessly restart the chat.
                     if (HoldsGuild(reply)) self->AdoptGuild(reply);
                     Dict details = self->getBaseAnalyticsParams();
                     details.Set("badge", self->GetBadgeID());
                     AnalyticsManager::LogEvent("guild_modify", details);
                     onComplete();
                 });
}

void GuildManager::SearchForGuilds(const std::string& nameOrId, int requiredTrophies,
                                   const std::string& visibility, const std::string& location,
                                   Callback<void(std::vector<Ptr<GuildSummaryData>>)> onComplete,
                                   Action onInGuild) {
    Dict requirements;
    // Unset filters are left out. With 0 trophies and both filters on "any", the request holds the
    // name or id, empty "requirements" and "filters", and no "visibility".
    if (requiredTrophies > 0) requirements.Set("trophy", requiredTrophies);
    Dict filters;
    if (location != kLocation_Filter_Any) filters.Set("location", location);
    Dict request{{"nameOrID", nameOrId}, {"requirements", requirements}, {"filters", filters}};
    if (visibility != kVisibilityType_Filter_Any) request.Set("visibility", visibility);
    kFind.Send(request, [=, self = Share(this)](const Dict& reply) {
        // A guild in place of a result list means that the player belongs to it, so the caller
        // gets onInGuild and no list.
        if (HoldsGuild(reply)) {
            self->AdoptGuild(reply);  // No event: a search for one's own guild only finds it.
            return onInGuild();
        }
        if (!reply["results"].IsDict()) return;
        std::vector<Ptr<GuildSummaryData>> guilds;
        for (const auto& [id, guild] : reply.GetDict("results")) {
            // Entries that are not dictionaries are skipped. An empty result list still reaches
            // onComplete as an empty vector.
            if (guild.IsDict()) guilds.push_back(New<GuildSummaryData>(id, guild.AsDict()));
        }
        AnalyticsManager::LogEvent("guild_search", {{"search_name", nameOrId},
                                                    {"search_trophy", requiredTrophies},
                                                    {"search_visibility", visibility},
                                                    {"search_location", location}});
        onComplete(guilds);
    });
}

void GuildManager::JoinGuild(const std::string& guildId, Action onSuccess, Action onFailure) {
    ApplicationManager::inst->PushNetworkWait();
    kJoin.Send({{"guildID", guildId}}, [=, self = Share(this)](const Dict& reply) {
        // Popped before the reply is looked at, so that each way out of the handler balances the
        // push and no error is shown under the wait indicator.
        PopWait();
        if (const std::optional<Dict> errors = ValidationErrors(reply))
            return HandleJoinRefusal(*errors, kJoinErrors, onFailure);
        self->AdoptGuild(reply);
        Dict details = self->getBaseAnalyticsParams();
        // RespondToGuildInvite logs the same "guild_join" event with the inviter's id as the
        // source.
        details.Set("request_source", "");
        AnalyticsManager::LogEvent("guild_join", details);
        // Raised after AdoptGuild because it makes the chat provider restart, which needs
        // isInGuild and the new room.
        EventManager::TriggerEvent(Event_JoinedOrLeftGuild);
        onSuccess();
    });
}

void GuildManager::RequestToJoinGuild(Ptr<const GuildSummaryData> guild, const std::string& guildId,
                                      Action onSuccess, Action onFailure) {
    ApplicationManager::inst->PushNetworkWait();
    kRequestJoin.Send({{"guildID", guildId}}, [=, self = Share(this)](const Dict& reply) {
        PopWait();
        if (const std::optional<Dict> errors = ValidationErrors(reply))
            return HandleJoinRefusal(*errors, kRequestJoinErrors, onFailure);
        // The reply may bring the guild itself, and then the player is a member at once. Otherwise
        // the request is only pending: nothing is adopted and no event is raised, but onSuccess
        // still runs.
        if (HoldsGuild(reply)) {
            self->AdoptGuild(reply);
            EventManager::TriggerEvent(Event_JoinedOrLeftGuild);
        }
        // The details come from the summary of the guild asked for, since the player may not
        // belong to it yet. The pointer is dereferenced, so it must not be null.
        AnalyticsManager::LogEvent("guild_request", AnalyticsParamsOf(*guild));
        onSuccess();
    });
}

void GuildManager::LeaveGuild(Action onComplete) {
    // Without a guild nothing is sent and onComplete does not run.
    if (!isInGuild) return;
    ApplicationManager::inst->PushNetworkWait();
    // The handler takes no reply, so any answer that reaches it counts as having left.
    kLeave.Send({}, [=, self = Share(this)] {
        PopWait();
        AnalyticsManager::LogEvent("guild_leave", self->getBaseAnalyticsParams());
        EventManager::TriggerEvent(Event_JoinedOrLeftGuild);
        onComplete();
    });
    // Runs right after the send, without waiting for the reply; the event and onComplete come with
    // the reply.
    setupDefaultValues();
}

void GuildManager::PromotePlayer(const std::string& playerId, Action onComplete) {
    // A player who is not in the local member data is ignored: no command, no wait and no
    // callback.
    if (!myGuildData->GetMemberData(playerId)) return;
    // Copied before the send, because the member's rank may have changed by the time the reply is
    // logged as "prev_rank".
    const std::string previousRank = myGuildData->GetMemberData(playerId)->Rank;
    ApplicationManager::inst->PushNetworkWait();
    kPromote.Send({{"id", playerId}}, [=, self = Share(this)] {
        PopWait();
        Dict details = self->getBaseAnalyticsParams();
        details.SetAll({{"promotee_id", playerId}, {"prev_rank", previousRank}});
        AnalyticsManager::LogEvent("guild_promote_member", details);
        onComplete();
    });
}

void GuildManager::DemotePlayer(const std::string& playerId, Action onComplete) {
    if (!myGuildData->GetMemberData(playerId)) return;
    // Taken before the send for the same reason as in PromotePlayer.
    const std::string previousRank = myGuildData->GetMemberData(playerId)->Rank;
    ApplicationManager::inst->PushNetworkWait();
    kDemote.Send({{"id", playerId}}, [=, self = Share(this)] {
        PopWait();
        Dict details = self->getBaseAnalyticsParams();
        details.SetAll({{"demotee_id", playerId}, {"prev_rank", previousRank}});
        AnalyticsManager::LogEvent("guild_demote_member", details);
        onComplete();
    });
}

void GuildManager::KickPlayer(const std::string& playerId, const std::string& reason, Action onComplete) {
    // Unlike promoting and demoting, kicking needs no local member entry, as no former rank is
    // logged. The handler leaves myGuildData alone, so the member list does not shrink here.
    ApplicationManager::inst->PushNetworkWait();
    kKick.Send({{"id", playerId}, {"reason", reason}}, [=, self = Share(this)] {
        PopWait();
        Dict details = self->getBaseAnalyticsParams();
        details.Set("kickee_id", playerId);
        AnalyticsManager::LogEvent("guild_kick_member", details);
        onComplete();
    });
}

void GuildManager::InvitePlayerToGuild(const std::string& playerId, Action onComplete) {
    // Noted before the reply, so the player counts as invited while the command is still on its
    // way. Inviting the same player twice adds a second entry.
    inviteSentCache.push_back(playerId);
    kInvite.Send({{"id", playerId}}, [=, self = Share(this)] {
        Dict details = self->getBaseAnalyticsParams();
        details.Set("invitee_id", playerId);
        AnalyticsManager::LogEvent("guild_invite_sent", details);
        onComplete();
    });
}

void GuildManager::RespondToGuildInvite(const std::string& inviterId, const std::string& messageId,
                                        bool accept, Action onSuccess, Action onFailure) {
    // Only an acceptance waits for its reply, so only that case pushes the indicator, and the
    // handler pops it after its check of accept.
    if (accept) ApplicationManager::inst->PushNetworkWait();
    kRespondInvite.Send({{"messageID", messageId}, {"accept", accept}},
                        [=, self = Share(this)](const Dict& reply) {
                            if (!accept) return;  // A decline completed when it was sent.
                            PopWait();
                            if (const std::optional<Dict> errors = ValidationErrors(reply)) {
                                // Unlike ShowFirstError, this shows every refusal that has a text.
                                for (const auto& [key, text] : kRespondInviteErrors) {
                                    if (errors->Contains(key)) ShowError(text);
                                }
                                // "resolved" decides the callback despite the refusal. For an
                                // expired invite with "resolved" true, the message is shown and
                                // onSuccess runs; without it, onFailure runs.
                                return reply.GetBool("resolved") ? onSuccess() : onFailure();
                            }
                            // An acceptance without a guild in the reply still ends in onSuccess,
                            // but nothing is adopted, logged or announced.
                            if (HoldsGuild(reply)) {
                                self->AdoptGuild(reply);
                                Dict details = self->getBaseAnalyticsParams();
                                details.Set("request_source", inviterId);
                                AnalyticsManager::LogEvent("guild_join", details);
                                EventManager::TriggerEvent(Event_JoinedOrLeftGuild);
                            }
                            onSuccess();
                        });
    // A decline has no result to wait for, so it completes here, and the handler's early return
    // keeps onSuccess from running twice.
    if (!accept) onSuccess();
}

void GuildManager::RespondToJoinRequest(const std::string& messageId, const std::string& playerId,
                                        const std::string& playerName, int playerTrophies, bool accept,
                                        Action onSuccess, Action onFailure) {
    kRespondJoinRequest.Send({{"messageID", messageId}, {"accept", accept}},
                             [=, self = Share(this)](const Dict& reply) {
                                 if (const std::optional<Dict> errors = ValidationErrors(reply)) {
                                     // Shows at most one message; onFailure follows whether or not
                                     // a text was found.
                                     ShowFirstError(*errors, kRespondJoinRequestErrors);
                                     return onFailure();
                                 }
                                 // The new member is built from the caller's arguments and the
                                 // server's time, as the reply is read only for refusals. A
                                 // decline changes nothing locally but also ends in onSuccess.
                                 if (accept)
                                     self->myGuildData->AddMember(playerId, playerName, playerTrophies,
                                                                  PlayerManager::inst->ServerTime());
                                 onSuccess();
                             });
}

}  // namespace vm
