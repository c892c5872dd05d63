// The player's document, name, equipment, reward roads and popups.
#include "game/economy/CurrencySO.h"
#include "game/economy/RewardSO.h"
#include "game/liveops/season/QuestManager.h"
#include "game/player/PlayerConfigSO.h"
#include "game/progression/CosmeticSO.h"
#include "game/progression/Ladder.h"
#include "game/progression/Levelling.h"
#include "game/progression/TierSO.h"
#include "game/progression/WeaponSO.h"
#include "local/backend/DailyLogin.h"
#include "local/backend/Friends.h"
#include "local/backend/Guilds.h"
#include "local/backend/LiveEvents.h"
#include "local/backend/NewPlayer.h"
#include "local/backend/Parties.h"
#include "local/backend/Quests.h"
#include "local/backend/Rewards.h"
#include "local/backend/SeasonPass.h"
#include "local/backend/Shop.h"
#include "local/backend/Store.h"
#include "local/backend/Tournaments.h"
#include "local/match/Matchmaking.h"

namespace vm {
namespace {

// Compared in UpdateNickname: 3599 seconds after the last rename is refused, 3600 is let through.
constexpr double kRenameCooldownSeconds = 60 * 60;
/// The backend asks for a rating from so many trophies on, and again after a while until the player says yes.
constexpr int kTrophiesBeforeRating = 150;
// Three days, 259200 seconds, counted from the last time the popup was queued and not from when
// the player saw it.
constexpr double kRatingAgainSeconds = 3 * 24 * 60 * 60;
// A simulated win adds this amount and a simulated loss takes off the same.
constexpr int kSimulatedMatchTrophies = 30;

/// The document as the client gets it.
Dict UserOf(const CommandCall& call) {
    // A clone, so that dropping the popups and adding the time below leave the stored document as
    // it is.
    const Dict user = call.Player().Clone();
    user.Remove("popups");
    // The time is the player's own, from NowOf, which the development actions can move; it is in
    // milliseconds, while the quests take seconds.
    user.Set("tms", call.Db.NowOf(call.Player()).UnixMilliseconds);
    return user;
}

/// What the backend notes about a player that the client has no copy of.
Dict Bookkeeping(const CommandCall& call) {
    // Kept apart from the player's document, so UserOf has nothing to strip. Callers write through
    // the Dict they get here, as UpdateNickname does with Set.
    return call.Db.Ensure("bookkeeping", call.Uid);
}

// Queues the rating popup if three gates pass: enough trophies, no earlier answer, and enough time
// since the last asking.
void AskForRating(const CommandCall& call) {
    const Dict player = call.Player();
    const Dict bookkeeping = Bookkeeping(call);
    // The highest count decides, so a player who reached 150 and fell back to 120 is still asked.
    if (player.GetInt("trophiesHighest") < kTrophiesBeforeRating || bookkeeping.GetBool("ratePromptSeen"))
        return;
    const DateTime now = call.Db.NowOf(player);
    if (now.SecondsSince(bookkeeping.GetDateTime("ratePromptAskedAt")) < kRatingAgainSeconds) return;
    // Noted together with the popup, so that start-ups within the next three days do not queue a
    // second one.
    bookkeeping.Set("ratePromptAskedAt", now);
    player.EnsureList("popups").Add(
        Dict{{"type", "rate"}, {"id", call.Db.NewId()}, {"locations", List{"launch", "postMatch"}}});
}

// Reading marks nothing as seen: a popup is sent again until MarkPopupsSeen takes it out.
// GetUserInitData also starts its reply from this one.
Dict GetAllPopups(CommandCall& call) {
    return {{"popups", call.Player().GetList("popups")}};
}

// Brings everything that depends on time up to date, then builds the reply. EnsurePlayer comes
// first because the later steps work on the player's document, and AskForRating comes before
// GetAllPopups so that a popup queued now goes out in this same reply.
Dict GetUserInitData(CommandCall& call) {
    const Dict player = EnsurePlayer(call.Db, call.Uid);
    SeasonPass::Refresh(call.Db, player);
    // So that the menu's badge tells of new quests before the quests screen is opened.
    if (player.GetInt("tier") >= QuestManager::kFirstQuestTier)
        Quests::Refresh(player, call.Db.Chance, call.Db.NowOf(player).UnixSeconds());
    DailyLogin::EnsureList(call.Db, player);
    AskForRating(call);
    LiveEvents::Refresh(player, call.Db.NowOf(player));
    const Dict reply = GetAllPopups(call);
    reply.Set("shop", CurrentShop(call.Db, call.Uid));
    reply.Set("weeklyTournaments", Tournaments::Refresh(call.Db, call.Uid));
    Friends::RefreshSuggestions(call.Db, call.Uid);
    // The copy is taken here, after the refreshes above, so what they wrote to the document is in
    // it. A step that changes the document and is added below this line would not reach the client
    // until a later call.
    reply.Set("user", UserOf(call));
    reply.Set("reconnect", Matchmaking::ReconnectRecord(call));
    reply.Set("guild", Guilds::ForStartUp(call.Db, call.Uid));
    Guilds::WritePresence(call.Db, call.Uid, true);
    Parties::EnsureInviteSlots(call.Db, call.Uid);
    return reply;
}

// Keeps the popups that the request does not name. One queued after the client last fetched its
// list therefore survives: with a and b stored and only a sent, b stays.
Dict MarkPopupsSeen(CommandCall& call) {
    const List seen = call.Request.GetList("popups");
    List unseen;
    for (const Value& popup : call.Player().GetList("popups")) {
        // A type that the client does not know comes back as null.
        const auto isSame = [&](const Value& other) {
            return other["id"].ToString() == popup["id"].ToString() &&
                   (other["type"].IsNull() || other["type"] == popup["type"]);
        };
        if (std::ranges::none_of(seen, isSame)) unseen.Add(popup);
    }
    // An empty list is stored as null, which is why AskForRating goes through EnsureList before it
    // adds.
    call.Player().Set("popups", unseen.IsEmpty() ? Value() : unseen);
    return {};
}

// Ends the asking for good, since AskForRating tests this flag before it looks at the time.
Dict MarkPromptToRateSeen(CommandCall& call) {
    Bookkeeping(call).Set("ratePromptSeen", true);
    return {};
}

// The bound is the highest tier, so a player who has dropped can still mark a tier reached
// earlier. The mark never goes back: with 5 seen, a request for 3 leaves 5.
Dict MarkTierSeen(CommandCall& call) {
    const Dict player = call.Player();
    const int tier =
        RequireWhole(call.Request["tier"], 1, player.GetInt("tierHighest"), "That tier has not been reached");
    player.Set("tierSeen", std::max(tier, player.GetInt("tierSeen")));
    return {};
}

// Both checks come before any write, so a refused name neither changes the nickname nor starts the
// cooldown.
Dict UpdateNickname(CommandCall& call) {
    const std::string name = call.Request["nickname"].AsString();
    if (!ContentRoot().player->IsValidName(name)) throw Refusal::With({{"failure", "invalid"}});
    const DateTime now = call.Db.NowOf(call.Player());
    if (now.SecondsSince(Bookkeeping(call).GetDateTime("renamedAt")) < kRenameCooldownSeconds) {
        throw Refusal::With({{"failure", "cooldown"}});
    }
    Bookkeeping(call).Set("renamedAt", now);
    call.Player().Set("nickname", name);
    Guilds::WritePresence(call.Db, call.Uid);  // Friends see the new name at once.
    return {};
}

// Turns the requested weapon into its asset and refuses one the player does not own; equipping and
// upgrading both rely on it for that.
Asset<WeaponSO> OwnedWeapon(const CommandCall& call) {
    const Asset<WeaponSO> weapon = Requested(ContentRoot().weapons, call.Request["weapon"]);
    Require(Levelling::IsOwned(*weapon, call.Player()), "That weapon is not owned");
    return weapon;
}

// The key is the request's field, which differs by command: "emote" or "item". The category is
// left for the caller to check.
Asset<CosmeticSO> OwnedCosmetic(const CommandCall& call, std::string_view key) {
    const Asset<CosmeticSO> cosmetic = Requested(ContentRoot().cosmetics, call.Request[key]);
    Require(cosmetic->IsOwnedBy(call.Player()), "That cosmetic is not owned");
    return cosmetic;
}

Dict EquipWeapon(CommandCall& call) {
    call.Player().Set("currentWeapon", OwnedWeapon(call)->Name());
    return {};
}

// Unlike equipping, this does not ask for ownership; the weapon only has to be a known one.
Dict MarkWeaponSeen(CommandCall& call) {
    Levelling::StateOf(*Requested(ContentRoot().weapons, call.Request["weapon"]), call.Player())
        .Set("seen", true);
    return {};
}

Dict UpgradeWeapon(CommandCall& call) {
    return UpgradeItem(call.Player(), *OwnedWeapon(call));
}

Dict EquipEmote(CommandCall& call) {
    const Asset<CosmeticSO> emote = OwnedCosmetic(call, "emote");
    Require(emote->category == CosmeticSO::kEmote, "That is no emote");
    const List equipped = call.Player().GetList("currentEmotes");
    // Slots are replaced, never added: with three stored, 0 to 2 are accepted, and with none the
    // upper bound is -1, so no index passes.
    equipped.Set(RequireWhole(call.Request["ndx"], 0, equipped.Count() - 1, "There is no such emote slot"),
                 emote->Name());
    return {};
}

Dict EquipOutfit(CommandCall& call) {
    const Asset<CosmeticSO> piece = OwnedCosmetic(call, "item");
    Require(piece->category != CosmeticSO::kEmote, "An emote cannot be worn");
    // The category is the key, so a new piece replaces the one worn in that category and leaves
    // the others.
    call.Player().EnsureDict("currentOutfit").Set(piece->category, piece->Name());
    return {};
}

Dict DisableTimedCosmetic(CommandCall& call) {
    const Value state = call.Player()["timedCosmetics"][call.Request["timedCosmetic"].AsString()];
    Require(state.IsDict(), "That cosmetic is not owned");
    // The entry itself stays, so sending false later turns the cosmetic on again.
    state.AsDict().Set("disabled", call.Request["disabled"].AsBool());
    return {};
}

// Refuses an unknown, incomplete or already collected step before anything is written. The step is
// then marked ahead of the grant, and a repeat is an error here, not an empty reply.
Dict CollectStepReward(CommandCall& call) {
    const Dict player = call.Player();
    const Asset<RewardRowListSO> road = Requested(ContentRoot().rewardRows, call.Request["rewardList"]);
    const auto found = std::ranges::find(road->steps, call.Request["step"].AsString(),
                                         [](const auto& step) { return step->id; });
    const std::optional<int> tier = Ladder::NumberOfRoad(*ContentRoot().global, road);
    // Both lookups must be checked before the lines below dereference them: the step may not be on
    // this road, and the road may belong to no tier.
    Require(found != road->steps.end() && tier, "Unknown step");
    const RewardStep& step = **found;
    Require(Ladder::IsStepComplete(player, *road, step, *tier), "That step is not complete");
    Require(!Ladder::HasCollectedStep(player, *road, step), "That step was collected before");
    Ladder::MarkStepCollected(player, *road, step);
    return GrantReward(call.Db, player, *step.reward->awardable(), step.count);
}

/// A match that was never played, for development: it counts on the ladder, and a win pays the first chest.
/// Gives the chest's name, empty for a loss.
std::string SimulateMatch(CommandCall& call, bool isWin) {
    // The match is recorded for wins and losses alike; only a win goes on to the chest.
    Ladder::RecordMatch(*ContentRoot().global, call.Player(), isWin,
                        isWin ? kSimulatedMatchTrophies : -kSimulatedMatchTrophies);
    if (!isWin) return "";
    const Asset<RewardSO> chest = ContentRoot().rewards.at(0);
    GrantReward(call.Db, call.Player(), *chest, 1);
    return chest->Name();
}

// The match runs first, so the copy in "data" already has the new trophies and whatever the chest
// paid.
Dict DebugSimulateMatch(CommandCall& call) {
    const std::string chest = SimulateMatch(call, call.Request["win"].AsBool());
    return {{"data", UserOf(call)}, {"chestType", chest}};
}

// The development menu's actions on the ladder.

/// Moves the player to the first trophy of a tier.
void MoveToTier(const Dict& player, int number) {
    const GlobalConfigSO& global = *ContentRoot().global;
    // Stepping past either end stays there: down from tier 1 asks for 0 and gives 1. This needs at
    // least one authored tier, as clamp's upper bound must not be below its lower.
    const int tier = std::clamp(number, 1, static_cast<int>(global.tierSOOrder.size()));
    const int trophies = Ladder::TierAt(global, tier)->trophyRequirementForTier;
    // The highest values only rise: moving from tier 8 to 2 sets the current tier and trophies but
    // leaves the highest tier at 8.
    player.SetAll({{"tier", tier},
                   {"tierHighest", std::max(tier, player.GetInt("tierHighest"))},
                   {"trophies", trophies},
                   {"trophiesHighest", std::max(trophies, player.GetInt("trophiesHighest"))}});
}

// The tier is a template argument so that each instance takes only the call, as the action table
// requires.
template <int kTier>
void PlaytestTier(CommandCall& call) {
    MoveToTier(call.Player(), kTier);
}

// AddTrophies takes a change, not a total: from 120 to 0 it is given -120. Going through it leaves
// the ladder's own rules in force, where MoveToTier writes the fields directly.
void SetTrophies(CommandCall& call, int trophies) {
    Ladder::AddTrophies(*ContentRoot().global, call.Player(), trophies - call.Player().GetInt("trophies"));
}

// Moves to a numbered tier are clamped by MoveToTier, so with fewer than 28 tiers the last entry
// of that kind lands on the top one. The match actions drop the chest's name that SimulateMatch
// returns.
const DevelopmentActionSet kDevelopmentActions{
    {"tierup", [](CommandCall& call) { MoveToTier(call.Player(), call.Player().GetInt("tier") + 1); }},
    {"tierdown", [](CommandCall& call) { MoveToTier(call.Player(), call.Player().GetInt("tier") - 1); }},
    {"settrophies0", [](CommandCall& call) { SetTrophies(call, 0); }},
    {"settrophieshighest",
     [](CommandCall& call) { SetTrophies(call, call.Player().GetInt("trophiesHighest")); }},
    {"playtesttier2", PlaytestTier<2>},
    {"playtesttier8", PlaytestTier<8>},
    {"playtesttier28", PlaytestTier<28>},
    {"winmatch", [](CommandCall& call) { SimulateMatch(call, true); }},
    {"losematch", [](CommandCall& call) { SimulateMatch(call, false); }}};

// The simulated match pays a chest for nothing, so it alone is limited to development; an entry
// without an access level gets the default of CommandSet.
const CommandSet kCommands{{"getUserInitData", GetUserInitData},
                           {"getAllPopups", GetAllPopups},
                           {"markPopupsSeen", MarkPopupsSeen},
                           {"markPromptToRateSeen", MarkPromptToRateSeen},
                           {"markTierSeen", MarkTierSeen},
                           {"updateNickname", UpdateNickname},
                           {"equipWeapon", EquipWeapon},
                           {"markWeaponSeen", MarkWeaponSeen},
                           {"upgradeWeapon", UpgradeWeapon},
                           {"equipEmote", EquipEmote},
                           {"equipOutfit", EquipOutfit},
                           {"disableTimedCosmetic", DisableTimedCosmetic},
                           {"collectStepReward", CollectStepReward},
                           {"debugSimulateMatch", DebugSimulateMatch, CommandAccess::Development}};

}  // namespace
}  // namespace vm
