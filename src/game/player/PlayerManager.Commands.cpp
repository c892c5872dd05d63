/*
 * Holds the player's commands to the backend: friends, shop, nickname, equipment and debug
 * actions. Most call checkInitialized first; in headless mode that runs the given callback itself
 * and returns false, so nothing is sent. The equip commands change the local document and raise
 * their events before they send, while a nickname or a simulated match changes it only from the
 * reply. SendBlocking waits its turn in the command queue, and SendAtOnce starts right away.
 */
#include "game/player/PlayerManager.h"

#include "game/foundation/AnalyticsManager.h"
#include "game/foundation/ApplicationConstants.h"
#include "game/foundation/ApplicationManager.h"
#include "game/foundation/EventManager.h"
#include "game/match/connection/InternetAndGeoManager.h"
#include "game/progression/CosmeticSO.h"
#include "game/progression/WeaponSO.h"

namespace vm {
namespace {

/// Reaching tier 3 or 4 this soon after the account was made is reported.
constexpr double kAdoptionHours = 48;

/// What most commands do with their reply: report an analytics event, then complete.
Callback<void(Dict)> ReportThen(std::string event, Dict parameters, Action onComplete) {
    // The event, parameters and callback are captured by value, because the reply comes after this
    // function has returned.
    return Unowned([event, parameters, onComplete] {
        AnalyticsManager::LogEvent(event, parameters);
        onComplete();
    });
}

Callback<void(Dict)> Then(Action onComplete) {
    return Unowned([onComplete] { onComplete(); });
}

}  // namespace

void PlayerManager::ForceMatchTicket(const std::string& mapName, const std::string& matchmakeType,
                                     Callback<void(bool)> onComplete) {
    if (!rawPlayerData) return;
    const Ref<InternetAndGeoManager> geo = InternetAndGeoManager::inst;
    // A missing region is only reported. The command still goes out, with BestRegion as it stands.
    if (!geo->HasBestRegion()) AnalyticsManager::LogEvent("no_region");
    SendBlocking("forceMatchTicket", {{"region", geo->BestRegion}, {"map", mapName}, {"type", matchmakeType}},
                 Unowned([onComplete](const Dict& reply) { onComplete(reply.GetBool("success")); }));
}

void PlayerManager::AcceptFriendInvite(const std::string& inviteCode, ReplyCallback onSuccess,
                                       Action onFailure) {
    // Tests the data directly instead of through checkInitialized, so missing player data ends in
    // onFailure and not in the catastrophic exit. This is the only place that calls onFailure; a
    // failed call is handled by ReportFailedCall.
    if (!rawPlayerData) return onFailure();
    SendAtOnce("acceptFriendInvite", WithRemoteVars({{"code", inviteCode}}),
               Unowned([inviteCode, onSuccess](const Dict& reply) {
                   AnalyticsManager::LogEvent("friend_accept", {{"link_code", inviteCode}});
                   onSuccess(reply);
               }));
}

void PlayerManager::GetFriendInvite(MessageCallback onComplete) {
    // In headless mode the caller gets an empty code, and no call is made.
    if (!checkInitialized(Unowned([onComplete] { onComplete(""); }))) return;
    SendAtOnce("getFriendInvite", WithRemoteVars({}),
               Unowned([onComplete](const Dict& reply) { onComplete(reply.At("code").AsString()); }));
}

void PlayerManager::RemoveFriend(const std::string& friendUid, Action onComplete) {
    if (!checkInitialized(onComplete)) return;
    SendAtOnce("removeFriend", WithRemoteVars({{"friend", friendUid}}),
               ReportThen("friend_remove", {}, onComplete));
}

void PlayerManager::MarkPromptToRateSeen(Action onComplete) {
    SendBlocking("markPromptToRateSeen", {}, ReportThen("mark_prompt_to_rate_seen", {}, onComplete));
}

void PlayerManager::MarkTierSeen(int tier, Action onComplete) {
    if (!checkInitialized(onComplete)) return;
    // The limit is inclusive. Tier 4 on an account made 30 hours ago logs adopt_tier_4_48, then
    // tier_seen_4 and tier_up; at 49 hours only the last two are logged.
    if (tier == 4 && CreatedTimeHoursAgo() <= kAdoptionHours) AnalyticsManager::LogEvent("adopt_tier_4_48");
    if (tier == 3 && CreatedTimeHoursAgo() <= kAdoptionHours) AnalyticsManager::LogEvent("adopt_tier_3_48");
    AnalyticsManager::LogEvent("tier_seen_" + std::to_string(tier));
    AnalyticsManager::LogEvent("tier_up", "tier", std::to_string(tier));
    SendAtOnce("markTierSeen", {{"tier", tier}}, Then(onComplete));
}

void PlayerManager::RetrieveShopData(ReplyCallback onComplete) {
    if (!checkInitialized(Unowned([onComplete] { onComplete({}); }))) return;
    const auto onReply = [this, onComplete](const Dict& reply) {
        // The shop state and version are stored before onComplete runs, so the callback can
        // already read them from the manager.
        ProcessRetrievedShopData(reply);
        onComplete(reply);
    };
    SendAtOnce("getShop", WithRemoteVars({}), {this, onReply});
}

void PlayerManager::MarkShopSeen(const std::vector<std::string>& bundleIds, Action onComplete) {
    if (!checkInitialized(onComplete)) return;
    AnalyticsManager::LogEvent("shop_seen");
    const Dict shop = ShopState();
    // Changes the local state before the send, so the shop counts as seen without waiting for the
    // reply. The Dict is not written back, so this relies on it sharing its contents with the
    // stored state. Only lastShopIdSeen and bundles change; lastShopId stays and is read again for
    // the request.
    shop.SetAll({{"lastShopIdSeen", shop["lastShopId"]}, {"bundles", false}});
    SendAtOnce("markShopSeen", {{"shopId", shop["lastShopId"]}, {"bundleIds", List::From(bundleIds)}},
               Then(onComplete));
}

void PlayerManager::RetrieveVideoRewardData(ReplyCallback onComplete) {
    if (!checkInitialized(Unowned([onComplete] { onComplete({}); }))) return;
    const auto onReply = [this, onComplete](const Dict& reply) {
        // Keeps the id and index of the offered reward, and below its version, before the caller
        // sees the reply.
        ShopState().SetAll({{"lastVideoShopId", reply["rewardsId"]}, {"lastVideoNdx", reply["rewardNdx"]}});
        videoRewardsVersion = reply.GetString("version");
        onComplete(reply);
    };
    SendAtOnce("getVideoRewards", WithRemoteVars({}), {this, onReply});
}

void PlayerManager::UpdateNickname(const std::string& nickname, Action onComplete, Action onError,
                                   Action onCooldown) {
    if (!checkInitialized(onComplete)) return onError();
    // An unchanged name completes at once without a call, so it cannot run into the cooldown.
    if (nickname == GetNickname()) return onComplete();
    const auto onReply = [=, this](const Dict& reply) {
        // A refusal arrives as a successful call with a failure entry. A cooldown has its own
        // callback and any other value goes to onError; in both cases the document keeps the old
        // name.
        if (reply.Contains("failure")) return reply["failure"] == "cooldown" ? onCooldown() : onError();
        // The name is stored only after the backend has accepted it, and before onComplete and
        // NameChanged, so both find the new one.
        GetRawData().Set("nickname", nickname);
        onComplete();
        AnalyticsManager::LogEvent("nickname_update");
        EventManager::TriggerEvent("NameChanged");
    };
    SendBlocking("updateNickname", {{"nickname", nickname}}, {this, onReply});
}

void PlayerManager::EquipWeapon(const std::string& weaponId, Action onComplete) {
    if (!checkInitialized(onComplete)) return;
    // The old weapon is read here, before the document changes below. Reading it when the reply
    // comes would be too late for the report.
    const auto onReply = [this, oldWeapon = GetCurrentEquippedWeapon(), onComplete] {
        ReportCurrentWeapon();
        AnalyticsManager::LogEvent("weapon_equip", "old_weapon_id", oldWeapon);
        onComplete();
    };
    // The document must change before the two events, so that their listeners read the new weapon.
    // ReportCurrentWeapon waits for the reply.
    GetRawData().Set("currentWeapon", weaponId);
    EventManager::TriggerEvent("WeaponChanged");
    EventManager::TriggerEvent("PlayerStatsUpdated");
    SendBlocking("equipWeapon", {{"weapon", weaponId}}, {this, onReply});
}

void PlayerManager::EquipEmote(int slot, const Asset<CosmeticSO>& emote, Action onComplete) {
    if (!checkInitialized(onComplete)) return;
    const List emotes = GetRawData().GetList("currentEmotes");
    // Copied before the slot is overwritten, for the comparison and the report. An emote that is
    // already in the slot raises no event and sends nothing.
    const std::string oldEmote = emotes[slot].ToString();
    if (oldEmote == emote->Name()) return;
    emotes.Set(slot, emote->Name());
    EventManager::TriggerEvent("EmotesChanged");
    const Dict report{{"emote_id", emote->Name()}, {"emote_slot", slot}, {"old_emote_id", oldEmote}};
    SendBlocking("equipEmote", {{"emote", emote->Name()}, {"ndx", slot}},
                 ReportThen("emote_equip", report, onComplete));
}

void PlayerManager::EquipOutfit(const Asset<CosmeticSO>& cosmetic, Action onComplete) {
    if (!checkInitialized(onComplete)) return;
    const Dict outfit = GetRawData().EnsureDict("currentOutfit");
    // The outfit holds one item name for each category, so equipping an item replaces only the one
    // of its own category. The old name is kept for the report before it is overwritten.
    const std::string oldItem = outfit.GetString(cosmetic->category);
    if (oldItem == cosmetic->Name()) return;
    outfit.Set(cosmetic->category, cosmetic->Name());
    EventManager::TriggerEvent("OutfitChanged");
    const Dict report{{"cosmetic_id", cosmetic->Name()},
                      {"cosmetic_category", cosmetic->category},
                      {"old_cosmetic_id", oldItem}};
    SendBlocking("equipOutfit", {{"item", cosmetic->Name()}}, ReportThen("outfit_equip", report, onComplete));
}

void PlayerManager::DisableTimedCosmetic(bool disabled, const Asset<TimedCosmeticSO>& timedCosmetic,
                                         Action onComplete) {
    if (!checkInitialized(onComplete)) return;
    const std::string& name = timedCosmetic->Name();
    const std::optional<Dict> state = GetTimedCosmeticState(name);
    // Nothing is sent when the document has no state for this cosmetic, or when the flag already
    // has the wanted value.
    if (!state || state->GetBool("disabled") == disabled) return;
    state->Set("disabled", disabled);
    EventManager::TriggerEvent("OutfitChanged");
    const Dict report{{"timed_cosmetic_id", name}, {"timed_cosmetic_disabled", disabled ? 1 : 0}};
    SendBlocking("disableTimedCosmetic", {{"timedCosmetic", name}, {"disabled", disabled}},
                 ReportThen("disable_timed_cosmetic", report, onComplete));
}

void PlayerManager::MarkGearSeen(const Asset<WeaponSO>& weaponConfig, Action onComplete) {
    if (!checkInitialized(onComplete)) return;
    const std::string& name = weaponConfig->Name();
    // A weapon that is no longer new completes at once, so repeated calls send nothing more.
    if (!IsWeaponNew(name)) return onComplete();
    // Set before the event, so that listeners of PlayerDataUpdated already find the weapon seen.
    GetWeaponState(name).Set("seen", true);
    EventManager::TriggerEvent("PlayerDataUpdated");
    SendAtOnce("markWeaponSeen", {{"weapon", name}},
               ReportThen("weapon_mark_seen", {{"weapon", name}}, onComplete));
}

void PlayerManager::DebugAction(const std::string& action, const std::string& param) {
    // The build is tested first. Outside a development build checkInitialized does not run, so
    // missing player data cannot cause its catastrophic exit here.
    if (!ApplicationConstants::DevelopmentBuild || !checkInitialized({})) return;
    SendBlocking(
        "debugAction", {{"action", action}, {"param", param}},
        ReportThen("debug_action", {{"action", action}}, [] { ApplicationManager::inst->ReloadGame(); }));
}

void PlayerManager::DebugSimulatMatch(bool didWin, MessageCallback onComplete) {
    if (!ApplicationConstants::DevelopmentBuild) return;
    if (!checkInitialized(Unowned([onComplete] { onComplete(""); }))) return;
    const auto onReply = [this, onComplete](const Dict& reply) {
        // The tier and the resource deltas are taken while rawPlayerData still holds the state
        // from before the match. Replacing it first would lose the old values.
        const ResourceSource source{NewTransactionId(), "debug", "match", reply.GetString("chestType"),
                                    std::to_string(GetCurrentTier())};
        raiseEventsForResourceDeltas(source, reply.At("data").AsDict());
        AnalyticsManager::LogEvent("debug_match", "trans_id", source.TransId);
        rawPlayerData = reply["data"].AsDict();
        // Raised after the document is replaced, so that listeners read the new state.
        EventManager::TriggerEvent("CurrenciesUpdated");
        EventManager::TriggerEvent("PlayerDataUpdated");
        onComplete(source.Name);
    };
    SendBlocking("debugSimulateMatch", {{"win", didWin}}, {this, onReply});
}

}  // namespace vm
