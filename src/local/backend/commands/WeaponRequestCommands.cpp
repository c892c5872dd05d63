// Weapon-card requests and donations. A member asks the guild for cards of one weapon once per cooldown; the
// request is a "guild_weapon_request" message in the guild's chat and the member's "weaponRequest" in the
// guild document, both keyed by the message's key. Other members give cards from their own stock, within
// their share of that request and their donation pool, and earn a reward for each card. A refusal is
// answered as {"validation_errors": {key: true}} and changes nothing; the client then gives back what it
// predicted.
#include "game/economy/CurrencySO.h"
#include "game/progression/Levelling.h"
#include "game/progression/WeaponSO.h"
#include "game/social/guilds/GuildSummaryData.h"
#include "game/social/guilds/GuildsSO.h"
#include "local/backend/GuildChat.h"
#include "local/backend/Guilds.h"
#include "local/backend/Rewards.h"

namespace vm {
namespace {

using namespace Guilds;

constexpr const char* kWeaponRequestMessage = "guild_weapon_request";

const GuildsSO& Tuning() {
    return *ContentRoot().guilds;
}

void Check(bool condition, std::string_view key) {
    if (!condition) throw Refusal::With({{"validation_errors", Dict{{std::string(key), true}}}});
}

/// The caller's guild document, which must list the caller.
Dict CallersGuild(CommandCall& call) {
    const std::string id = GuildIdOf(call.Player());
    const std::optional<Dict> guild = id.empty() ? std::nullopt : call.Db.Find(kGuilds, id);
    Check(guild && guild->GetDict("members").Contains(call.Uid), "not_in_guild");
    return *guild;
}

/// The player's "guild"/"weaponRequest": the last request's time and the donation pool.
Dict RequestRecord(const Dict& player) {
    return player.EnsureDict("guild").EnsureDict("weaponRequest");
}

/// The pool as the client reads it; a player who has never given has a full one.
GuildWeaponRequestPlayerData PoolOf(const Dict& player, double poolSize) {
    const Dict record = RequestRecord(player);
    return record["donationPool"].IsDict() ? GuildWeaponRequestPlayerData(record)
                                           : GuildWeaponRequestPlayerData(poolSize);
}

int TierOf(const Dict& player) {
    return player.GetInt("tierHighest", 1);
}

/// Cards that the donor may part with: all of them, except the last card of a weapon still at its first
/// level, which is what makes it owned.
int GivableCards(const WeaponSO& weapon, const Dict& player) {
    const Dict state = Levelling::StateOf(weapon, player);
    const int cards = state.GetInt("cards");
    return state.GetInt("level") > weapon.minLevel() ? cards : cards - 1;
}

Dict CreateWeaponRequest(CommandCall& call) {
    const Dict guild = CallersGuild(call);
    const Dict player = call.Player();
    const Asset<WeaponSO> weapon = Requested(ContentRoot().weapons, call.Request["weapon"]);
    const Dict record = RequestRecord(player);
    const auto now = static_cast<std::int64_t>(call.Db.Now.UnixSeconds());
    Check(now >= record.GetLong("lastRequestAt") + Tuning().weaponRequestCooldownSeconds, "request_cooldown");
    Check(Levelling::IsOwned(*weapon, player), "not_owned");
    const int remaining = Levelling::RemainingCards(*ContentRoot().costs, *weapon, player);
    Check(remaining > 0, "cards_maxed");
    const int count =
        std::min(GuildsSO::ByTier(Tuning().maxWeaponRequestCardCountByTier, TierOf(player)), remaining);

    const std::string key = GuildChat::Post(call.Db, guild, kWeaponRequestMessage,
                                            {{"id", call.Uid}, {"name", player["nickname"]}});
    guild.GetDict("members").GetDict(call.Uid).Set(
        "weaponRequest",
        Dict{{"id", key}, {"donations", Dict()}, {"weapon", weapon->Name()}, {"count", count}});
    record.Set("lastRequestAt", now);
    return {{"id", key}, {"ts", now}};
}

/// The member whose open request the message shows.
std::string RequesterOf(const Dict& guild, const std::string& messageId) {
    for (const auto& [uid, member] : guild.GetDict("members")) {
        const Value& request = member["weaponRequest"];
        if (request.IsDict() && request.AsDict().GetString("id") == messageId) return uid;
    }
    return "";
}

Dict RespondWeaponRequest(CommandCall& call) {
    const Dict guild = CallersGuild(call);
    const Dict donor = call.Player();
    const std::string requester = RequesterOf(guild, call.Request["id"].AsString());
    Check(!requester.empty(), "not_current_request");
    Check(requester != call.Uid, "own_request");
    // No count beyond the donor's whole share can be given, and none may reach the sums below.
    const int share = GuildsSO::ByTier(Tuning().weaponDonationsPerRequestByTier, TierOf(donor));
    const Value& requestedCount = call.Request["count"];
    Check(requestedCount.IsWholeIn(1, share), "invalid_count");
    const int count = requestedCount.AsInt();

    const Dict request = guild.GetDict("members").GetDict(requester).GetDict("weaponRequest");
    const GuildWeaponRequestData open(request);
    Check(open.GetDonationProgressFrom(call.Uid) + count <= share, "exceeded_donation_limit");
    Check(open.ReceivedCount() + count <= open.RequestCount, "exceeded_request_count");
    const double poolSize = GuildsSO::ByTier(Tuning().weaponDonationsPerDayByTier, TierOf(donor));
    GuildWeaponRequestPlayerData pool = PoolOf(donor, poolSize);
    const double now = call.Db.Now.UnixSeconds();
    Check(pool.AvailableAt(now, poolSize) >= count, "exceeded_donation_pool");
    const Asset<WeaponSO> weapon = FindByName(ContentRoot().weapons, open.WeaponName);
    Check(weapon && GivableCards(*weapon, donor) >= count, "not_enough_cards");

    Levelling::AddCards(*weapon, donor, -count);
    const Dict receiver = call.Db.Player(requester);
    const CardSplit split = Levelling::CashSurplus(*ContentRoot().costs, *weapon, receiver, count);
    Levelling::AddCards(*weapon, receiver, split.Kept);
    request.EnsureDict("donations").Set(call.Uid, open.GetDonationProgressFrom(call.Uid) + count);
    pool.DonationPoolCount = pool.AvailableAt(now, poolSize) - count;
    pool.DonationPoolLastAt = now;
    RequestRecord(donor).Set("donationPool",
                             Dict{{"lastAt", pool.DonationPoolLastAt}, {"count", pool.DonationPoolCount}});
    if (const Asset<CurrencySO>& reward = Tuning().weaponDonationRewardCurrency)
        Wallet::Add(donor, reward->Name(), Tuning().weaponDonationRewardCount * count);
    return {{"count", count}};
}

const CommandSet kCommands{{"guilds-createWeaponRequest", CreateWeaponRequest},
                           {"guilds-respondWeaponRequest", RespondWeaponRequest}};

/// For development: the player may ask for cards again at once, and has a full donation pool.
void ResetCooldowns(CommandCall& call) {
    const Dict record = RequestRecord(call.Player());
    record.Remove("lastRequestAt");
    record.Remove("donationPool");
}

const DevelopmentActionSet kDevelopmentActions{{"guildResetDonationCooldowns", ResetCooldowns}};

}  // namespace
}  // namespace vm
