#include "local/match/MatchRewards.h"

#include "game/combat/definitions/PerkSO.h"
#include "game/economy/CurrencySO.h"
#include "game/progression/Ladder.h"
#include "game/progression/TierSO.h"
#include "game/progression/WeaponSO.h"
#include "local/backend/Quests.h"
#include "local/backend/Rewards.h"
#include "local/backend/SeasonPass.h"
#include "local/backend/Store.h"
#include "local/backend/VideoRewards.h"

namespace vm {
namespace {

constexpr int kTrophiesForWin = 30;
constexpr int kTrophiesForLoss = -10;
constexpr int kMostRecentPlayers = 20;
constexpr int kPassTokensForWin = 50;
constexpr int kPassTokensForLoss = 25;

int TrophiesFor(MatchOutcome outcome) {
    if (outcome == MatchOutcome::Tie) return 0;
    return outcome == MatchOutcome::Win ? kTrophiesForWin : kTrophiesForLoss;
}

/// Whoever stays to the end gets something.
int PayFor(const TierMapSO& map, MatchOutcome outcome) {
    if (!map.rewardType || outcome == MatchOutcome::Deserted) return 0;
    return outcome == MatchOutcome::Win ? map.rewardAmount : map.rewardAmount / 2;
}

/// Season pass tokens, drawn from the player's token pool. The tutorial pays none.
int PassTokensFor(const TierMapSO& map, MatchOutcome outcome) {
    if (map.singlePlayer || outcome == MatchOutcome::Deserted) return 0;
    return outcome == MatchOutcome::Win ? kPassTokensForWin : kPassTokensForLoss;
}

void RaiseBests(const Dict& bests, const Hero::Score& score) {
    const std::pair<const char*, int> records[] = {{"bestDamage", score.Damage},
                                                   {"bestHealing", score.Healing},
                                                   {"bestKills", score.Kills},
                                                   {"bestPlayerKills", score.PlayerKills}};
    for (const auto& [key, value] : records) bests.Set(key, std::max(bests.GetInt(key), value));
}

void NoteOtherPlayers(const List& recent, const Battle& battle, const Hero& hero) {
    for (const Hero& other : battle.Heroes) {
        if (other.Who.IsBot || &other == &hero) continue;
        recent.Remove(other.Who.Uid);
        recent.Insert(0, other.Who.Uid);
    }
    while (recent.Count() > kMostRecentPlayers) recent.RemoveAt(kMostRecentPlayers);
}

MatchFeats FeatsOf(const Hero& hero, bool isWin) {
    MatchFeats feats{.Weapon = hero.Who.Weapon->Name(),
                     .Damage = hero.Scored.Damage,
                     .AbilityDamage = hero.Done.AbilityDamage,
                     .Kills = hero.Scored.Kills,
                     .KillsByTag = hero.Done.KillsByTag,
                     .PlayerKillsInvading = hero.Done.PlayerKillsInvading,
                     .PlayerKillsDefending = hero.Done.PlayerKillsDefending,
                     .Potions = hero.Done.Potions,
                     .Rolls = hero.Done.Rolls,
                     .StatusesApplied = hero.Done.StatusesApplied,
                     .Healing = hero.Scored.Healing,
                     .IsWin = isWin};
    for (const Asset<PerkSO>& perk : hero.PerksChosen) ++feats.PerksChosen[static_cast<int>(perk->rarity)];
    return feats;
}

/// Counts the match toward the quests, and pays the match's and the quests' tokens into the pass. Gives the
/// "pass" part of the reward. A season that has ended takes no tokens, so its quests, which pay only tokens,
/// stay where they are rather than be completed for nothing.
Dict SettleQuestsAndPass(Store& db, const Dict& player, const MatchFeats& feats, int matchTokens) {
    SeasonPass::Refresh(db, player);  // Premium quests count for the pass of the season that is on.
    const auto [moved, questTokens] =
        SeasonPass::HasEnded(db, player) ? std::pair{List(), 0} : Quests::CountMatch(player, feats);
    const Dict pass = SeasonPass::PayMatch(db, player, matchTokens, questTokens);
    pass.Set("quests", moved);
    return pass;
}

}  // namespace

Dict SettleMatch(Store& db, const Battle& battle, const Hero& hero, MatchOutcome outcome) {
    const Dict player = db.Player(hero.Who.Uid);
    const TierMapSO& map = *battle.Map;
    const int tierBefore = player.GetInt("tier");
    const int highestBefore = player.GetInt("tierHighest");
    const int trophiesBefore = player.GetInt("trophies");
    const bool isRanked = !map.singlePlayer && !Ladder::TierAt(battle.Rules, tierBefore)->ignoreTrophies;
    const bool isWin = outcome == MatchOutcome::Win;
    Ladder::RecordMatch(battle.Rules, player, isWin, isRanked ? TrophiesFor(outcome) : 0);

    const int pay = PayFor(map, outcome);
    if (pay > 0) Loot(player, db.Chance, db.NowOf(player)).Grant(*map.rewardType, pay);
    if (!map.singlePlayer) RaiseBests(player.EnsureDict("bests"), hero.Scored);
    NoteOtherPlayers(player.EnsureList("recentUids"), battle, hero);
    // Only the latest match's offer can be taken up, and the tutorial makes none.
    const bool offersVideo = isWin && !map.singlePlayer;
    VideoRecord(db, hero.Who.Uid).Set("victoryOffered", offersVideo);
    return {{"win", isWin},
            {"showTrophies", isRanked},
            {"trophies", player.GetInt("trophies")},
            {"trophyDelta", player.GetInt("trophies") - trophiesBefore},
            {"tier", player.GetInt("tier")},
            {"uptier", player.GetInt("tier") > tierBefore},
            // The first arrival in the last tier leaves no deeper vault to open, which the menu then tells.
            {"endOfContent", !Ladder::IsLastTier(battle.Rules, highestBefore) &&
                                 Ladder::IsLastTier(battle.Rules, player.GetInt("tierHighest"))},
            {"rewardType", pay > 0 ? map.rewardType->Name() : ""},
            {"rewardAmount", pay},
            {"pass", SettleQuestsAndPass(db, player, FeatsOf(hero, isWin), PassTokensFor(map, outcome))},
            {"videoOffer", offersVideo}};
}

Dict SettleCustomMatch(Store& db, const Battle& battle, const Hero& hero, MatchOutcome outcome) {
    const Dict player = db.Player(hero.Who.Uid);
    NoteOtherPlayers(player.EnsureList("recentUids"), battle, hero);
    // The offer doubles the latest match's pay, and this one paid nothing.
    VideoRecord(db, hero.Who.Uid).Set("victoryOffered", false);
    return {{"noReward", true},      {"win", outcome == MatchOutcome::Win},
            {"showTrophies", false}, {"trophies", player.GetInt("trophies")},
            {"trophyDelta", 0},      {"tier", player.GetInt("tier")},
            {"uptier", false}};
}

}  // namespace vm
