// Weapon-card requests and donations. The client predicts: a request starts its cooldown at once, and a
// donation takes the cards and the pool at once; the reply of a donation gives back whatever the backend did
// not accept. The requester's cards arrive through the live guild document.
#include "game/social/guilds/GuildManager.h"

#include "game/economy/CurrencySO.h"
#include "game/foundation/AnalyticsManager.h"
#include "game/foundation/ApplicationConstants.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/util/GameUtils.h"
#include "game/player/PlayerManager.h"
#include "game/progression/WeaponSO.h"
#include "game/social/guilds/GuildsSO.h"

namespace vm {
namespace {

// Names both the source in the resource event and the analytics event that RewardDonation sends,
// so changing it changes both.
constexpr const char* kDonationSource = "guild_donate_weapon";

/// Neither command blocks the others.
void Send(const char* command, const Dict& parameters, PlayerManager::ReplyCallback onReply) {
    PlayerManager::inst->CallUpdateCommand(command, false, parameters, GuildManager::kErrorCode_WeaponRequest,
                                           std::move(onReply));
}

/// Adds to the player's cards of the weapon; a negative count takes them.
void AddCards(const WeaponSO& weapon, int cards) {
    // Nothing writes the state back afterwards: the new count reaches the player only through the
    // Dict that GetWeaponState hands out.
    const Dict state = PlayerManager::inst->GetWeaponState(weapon.Name());
    state.Set("cards", state.GetInt("cards") + cards);
}

/// The count that the backend accepted: none when it refused.
int AcceptedCount(const Dict& reply) {
    const Value& errors = reply["validation_errors"];
    // A filled error dictionary refuses the whole donation, even if the reply also has a count. An
    // absent or empty one counts as no error.
    if (errors.IsDict() && !errors.AsDict().IsEmpty()) {
        if (ApplicationConstants::DevelopmentBuild)
            GameUtils::LogDev("Donation Validation Error: " + errors.ToString());
        return 0;
    }
    // May be lower than the number sent; DonateToWeaponRequest settles the difference.
    return reply.GetInt("count");
}

}  // namespace

int GuildManager::getDonationPerRequest() const {
    return GuildsSO::ByTier(guildConfig->weaponDonationsPerRequestByTier,
                            PlayerManager::inst->GetCurrentTierHighest());
}

bool GuildManager::AreDonationRequestsAvailable() const {
    return NextDonationRequestAvailableTime() <= 0;
}

double GuildManager::NextDonationRequestAvailableTime() const {
    // Zero stands for no request yet, so there is nothing to wait for.
    if (myGuildWeaponRequestPlayerData.LastRequestAt == 0) return 0;
    // With a last request at 1000 and a cooldown of 600, server time 1200 gives 400 seconds to
    // wait, and 1700 gives -100, which AreDonationRequestsAvailable takes as ready.
    return static_cast<double>(myGuildWeaponRequestPlayerData.LastRequestAt +
                               guildConfig->weaponRequestCooldownSeconds) -
           PlayerManager::inst->ServerTimeInSeconds();
}

void GuildManager::RequestGearItem(const Asset<WeaponSO>& weapon) {
    // Stamped before sending, so the refresh event below already finds the cooldown running. The
    // stamp holds whole seconds, while the server time it is compared with has fractions.
    myGuildWeaponRequestPlayerData.LastRequestAt = std::llround(PlayerManager::inst->ServerTimeInSeconds());
    const std::string name = weapon->Name();
    Send("guilds-createWeaponRequest", {{"weapon", name}}, Unowned([self = Share(this), name](const Dict&) {
             Dict details = self->getBaseAnalyticsParams();
             details.Set("weapon", name);
             AnalyticsManager::LogEvent("guild_request_gear", details);
         }));
    EventManager::TriggerEvent(Event_GuildDonationRequestStatusRefresh);
}

std::optional<GuildWeaponRequestData> GuildManager::GetWeaponRequestForPlayerAndMessage(
    std::string_view playerId, std::string_view messageId) const {
    if (!isInGuild || !myGuildData) return std::nullopt;
    const GuildPlayerSummaryData* member = myGuildData->GetMemberData(playerId);
    // A member holds one request at a time, so the ID must match too. A chat message about an
    // earlier request gives nothing here, rather than the progress of the newer one.
    if (!member || !member->WeaponRequest || member->WeaponRequest->ID != messageId) return std::nullopt;
    return member->WeaponRequest;
}

bool GuildManager::CanIDonateToRequest(std::string_view playerId, std::string_view messageId,
                                       int predictedAmount) const {
    const std::string me = PlayerManager::inst->GetUID();
    if (playerId == me) return false;
    // Progress in the guild document lags behind, so the caller's predicted cards are added to it.
    // With a share of 4 and 1 card recorded, 2 predicted cards make 3 and leave room for one more;
    // 3 predicted make 4 and the answer is no.
    if (const auto request = GetWeaponRequestForPlayerAndMessage(playerId, messageId);
        request && predictedAmount + request->GetDonationProgressFrom(me) >= getDonationPerRequest())
        return false;
    // The pool is a second limit, apart from the share of one request, and is asked for a single
    // card whatever was predicted.
    return myGuildWeaponRequestPlayerData.CanIDonateAmount(getDonationPoolSize(), 1);
}

void GuildManager::DecrementDonationPoolAmount(int amount) {
    // The pool size is worked out on each call because it follows the player's highest tier, which
    // can rise between donations.
    myGuildWeaponRequestPlayerData.DecrementDonationPool(getDonationPoolSize(), amount);
}

Asset<CurrencySO> GuildManager::GuildDonationRewardAwardable() const {
    return guildConfig->weaponDonationRewardCurrency;
}

int GuildManager::GuildDonationRewardQuantity() const {
    return guildConfig->weaponDonationRewardCount;
}

void GuildManager::DonateToWeaponRequest(int cards, const std::string& messageId,
                                         const Asset<WeaponSO>& weapon, Action onComplete) {
    // Cards and pool are taken before sending, so a further CanIDonateToRequest call made before
    // the reply already sees the smaller pool. Both steps have to be mirrored in the reply handler
    // if either changes.
    AddCards(*weapon, -cards);
    DecrementDonationPoolAmount(cards);
    EventManager::TriggerEvent("CurrenciesUpdated");
    Send("guilds-respondWeaponRequest", {{"id", messageId}, {"count", cards}},
         Unowned([self = Share(this), cards, weapon, onComplete](const Dict& reply) {
             const int accepted = AcceptedCount(reply);
             // Only accepted cards earn a reward, so a refused donation raises no reward or
             // analytics events.
             if (accepted > 0) self->RewardDonation(*weapon, accepted);
             // If 5 cards were sent and 3 accepted, 2 cards go back to the player and the pool is
             // decremented by -2, which refills it by 2. A refusal counts as 0 accepted and
             // returns all 5. When the counts match, the prediction stands and nothing is touched.
             if (accepted != cards) {
                 AddCards(*weapon, cards - accepted);
                 self->DecrementDonationPoolAmount(accepted - cards);
                 EventManager::TriggerEvent("CurrenciesUpdated");
             }
             // Runs last, so the caller sees cards, pool and reward already settled.
             if (onComplete) onComplete();
         }));
}

void GuildManager::RewardDonation(const WeaponSO& weapon, int accepted) const {
    const Asset<CurrencySO> currency = GuildDonationRewardAwardable();
    // Without a configured currency there is no reward, and the donation is not logged either.
    if (!currency) return;
    // The reward is per card: a quantity of 10 with 3 accepted cards gives 30.
    const int reward = GuildDonationRewardQuantity() * accepted;
    if (currency->award(PlayerManager::inst->GetRawData(), reward, {})) {
        EventManager::TriggerEvent("PlayerDataUpdated");
        EventManager::TriggerEvent("CurrenciesUpdated");
    }
    // One ID goes into both the resource event and the analytics event, so that the two records
    // can be matched.
    const std::string transId = PlayerManager::NewTransactionId();
    PlayerManager::RaiseResourceUpdatedEvent({transId, kDonationSource, weapon.Name(), "", ""}, *currency,
                                             reward);
    Dict details = getBaseAnalyticsParams();
    details.SetAll({{"trans_id", transId}, {"weapon", weapon.Name()}, {"count", accepted}});
    AnalyticsManager::LogEvent(kDonationSource, details);
}

}  // namespace vm
