/*
 * Deals quests from the configured slot tables into the player's record and moves them on by what
 * a match reports. Refresh and Swap fill slots through PickFresh, which keeps a quest from
 * appearing twice in one list. CountMatch walks the entries with ForEachCounted, and Advance asks
 * ProgressIn, CountOf and finally Tally how much the match is worth. Dicts and Lists are handles,
 * so changes made through const references land in the player's own data. Tokens are returned and
 * not credited here, so the caller has to pay them out.
 */
#include "local/backend/Quests.h"

#include "core/Random.h"
#include "game/combat/definitions/StatusEffectSO.h"
#include "game/combat/definitions/filters/TargetFilters.h"
#include "game/liveops/season/QuestManager.h"
#include "game/liveops/season/QuestRules.h"
#include "game/progression/WeaponSO.h"
#include "local/backend/Rewards.h"
#include "local/match/KindList.h"

namespace vm::Quests {
namespace {

constexpr double kSecondsPerHour = 3600;
constexpr double kSecondsPerDay = 24 * kSecondsPerHour;

using Counted =
    KindList<PerksChosenRule, DealAbilityDamageRule, DealAbilityDamageWithWeaponElementRule,
             DealAbilityDamageWithWeaponTypeRule, DealDamageRule, DealDamageWithWeaponElementRule,
             DealDamageWithWeaponTypeRule, DefeatEnemiesRule, DefeatEnemiesWithWeaponRule,
             DefeatEnemiesWithWeaponElementRule, DefeatEnemiesWithWeaponTypeRule, DefeatPlayersRule,
             UsePotionRule, RollRule, StatusAppliedRule, HealingRule, WinMatchRule, WinMatchWithWeaponRule,
             WinMatchWithWeaponElementRule, WinMatchWithWeaponTypeRule>;

/// What the match counts toward one rule, with the weapon that was played.
struct Tally {
    // Held by reference, so a Tally must not outlive the feats that it was made from.
    const MatchFeats& Feats;
    // Null when the content has no weapon of the reported name. Rules that demand an element, a
    // type or a certain weapon then count 0.
    const WeaponSO* Weapon;

    // Without a tag every kill counts. That total comes from Kills and not from summing
    // KillsByTag, where one monster with two tags would count as 2.
    int KillsOf(const Asset<EntityTagConstant>& tag) const {
        if (!tag) return Feats.Kills;
        const auto found = Feats.KillsByTag.find(tag->Name());
        return found == Feats.KillsByTag.end() ? 0 : found->second;
    }
    /// The amount when the weapon fits, else 0.
    static int IfWeapon(bool fits, int amount) { return fits ? amount : 0; }
    // A win is worth 1, so a win rule that requires 3 takes three won matches.
    int Wins() const { return Feats.IsWin ? 1 : 0; }

    int operator()(const PerksChosenRule& rule) const {
        const auto found = Feats.PerksChosen.find(rule.rarity);
        return found == Feats.PerksChosen.end() ? 0 : found->second;
    }
    int operator()(const DealAbilityDamageRule&) const { return Feats.AbilityDamage; }
    int operator()(const DealAbilityDamageWithWeaponElementRule& rule) const {
        return IfWeapon(Weapon && Weapon->element == rule.element, Feats.AbilityDamage);
    }
    int operator()(const DealAbilityDamageWithWeaponTypeRule& rule) const {
        return IfWeapon(Weapon && Weapon->typeClass == rule.category, Feats.AbilityDamage);
    }
    int operator()(const DealDamageRule&) const { return Feats.Damage; }
    int operator()(const DealDamageWithWeaponElementRule& rule) const {
        return IfWeapon(Weapon && Weapon->element == rule.element, Feats.Damage);
    }
    int operator()(const DealDamageWithWeaponTypeRule& rule) const {
        return IfWeapon(Weapon && Weapon->category == rule.category, Feats.Damage);
    }
    int operator()(const DefeatEnemiesRule& rule) const { return KillsOf(rule.entityTag); }
    // A rule that names no weapon is met by any, even one that the content does not know.
    // Otherwise it must be the very same asset.
    int operator()(const DefeatEnemiesWithWeaponRule& rule) const {
        return IfWeapon(!rule.weapon || (Weapon && rule.weapon.Get() == Weapon), KillsOf(rule.entityTag));
    }
    int operator()(const DefeatEnemiesWithWeaponElementRule& rule) const {
        return IfWeapon(Weapon && Weapon->element == rule.element, KillsOf(rule.entityTag));
    }
    int operator()(const DefeatEnemiesWithWeaponTypeRule& rule) const {
        return IfWeapon(Weapon && Weapon->category == rule.category, KillsOf(rule.entityTag));
    }
    // Any falls out of the switch to the sum: 2 kills as invader and 1 as defender give 3.
    int operator()(const DefeatPlayersRule& rule) const {
        switch (rule.killType) {
            case DefeatPlayersRule::PlayerKillType::Invader: return Feats.PlayerKillsInvading;
            case DefeatPlayersRule::PlayerKillType::Defender: return Feats.PlayerKillsDefending;
            case DefeatPlayersRule::PlayerKillType::Any: break;
        }
        return Feats.PlayerKillsInvading + Feats.PlayerKillsDefending;
    }
    int operator()(const UsePotionRule&) const { return Feats.Potions; }
    int operator()(const RollRule&) const { return Feats.Rolls; }
    // Without a status in the rule, the counts of all statuses are added up.
    int operator()(const StatusAppliedRule& rule) const {
        int count = 0;
        for (const auto& [name, applied] : Feats.StatusesApplied) {
            if (!rule.status || rule.status->Name() == name) count += applied;
        }
        return count;
    }
    int operator()(const HealingRule&) const { return Feats.Healing; }
    int operator()(const WinMatchRule&) const { return Wins(); }
    // As with kills, a rule that names no weapon accepts a win with any.
    int operator()(const WinMatchWithWeaponRule& rule) const {
        return IfWeapon(!rule.weapon || (Weapon && rule.weapon.Get() == Weapon), Wins());
    }
    int operator()(const WinMatchWithWeaponElementRule& rule) const {
        return IfWeapon(Weapon && Weapon->element == rule.element, Wins());
    }
    int operator()(const WinMatchWithWeaponTypeRule& rule) const {
        return IfWeapon(Weapon && Weapon->category == rule.category, Wins());
    }
};

const BattlePassQuestsConfigSO& Slots() {
    return *ContentRoot().seasonPassQuests;
}

// Empty when the content no longer has the quest. IsComplete then treats the entry as done, and
// ForEachCounted passes over it.
Asset<QuestConfigSO> QuestNamed(const Value& name) {
    return FindByName(ContentRoot().quests, name.ToString());
}

// Looks in the battle pass of the season that "cSeason" names. Anything but a stored true means no
// premium.
bool HasPremiumPass(const Dict& player) {
    return player["battlepass"][player.GetString("cSeason")]["premium"] == Value(true);
}

/// A quest of the table that none of the entries has, or none.
Asset<QuestConfigSO> PickFresh(const BattlePassQuestsConfigSO::SlotTable& table, const List& entries,
                               Random& chance) {
    std::vector<Asset<QuestConfigSO>> fresh;
    for (const Asset<QuestConfigSO>& quest : table) {
        // Compares by name, since an entry stores the quest's name and not the asset.
        const bool isTaken = std::ranges::any_of(
            entries, [&](const Value& entry) { return entry["name"].ToString() == quest->Name(); });
        if (!isTaken) fresh.push_back(quest);
    }
    // Leaves before the draw, which needs at least one candidate.
    if (fresh.empty()) return {};
    // The upper bound is exclusive: three candidates draw an index from 0 to 2, each quest once in
    // the list however the others were filtered.
    return fresh[chance.Range(0, static_cast<int>(fresh.size()))];
}

Dict NewEntry(const QuestConfigSO& quest, bool isPremium) {
    Dict entry{{"name", quest.Name()}, {"progress", 0}, {"seen", false}};
    // Written for premium quests alone; an entry without it counts as free.
    if (isPremium) entry.Set("pass", true);
    return entry;
}

// An entry whose quest is gone from the content counts as complete, so that the next season deal
// clears it away instead of keeping it forever.
bool IsComplete(const Value& entry) {
    const Asset<QuestConfigSO> quest = QuestNamed(entry["name"]);
    return !quest || entry["progress"].AsInt() >= quest->requiredProgress();
}

// Starts from an empty list, so yesterday's quests go whether finished or not.
void DealDaily(const Dict& record, Random& chance, double now) {
    const List entries;
    for (const auto& table : Slots().dailyQuestSlotTables) {
        // Passing the list as it fills keeps a quest that stands in two tables from being dealt
        // twice. A table with nothing fresh adds no entry.
        if (const Asset<QuestConfigSO> quest = PickFresh(table, entries, chance))
            entries.Add(NewEntry(*quest, false));
    }
    record.Set("dailyQuests", entries);
    // The next multiple of 86400 seconds, which is midnight UTC for Unix time. At 200000 the
    // quotient is 2.31, so the result is 3 * 86400 = 259200. Exactly at 172800 it is also 259200,
    // so the time is always ahead of now and Refresh does not deal again at once.
    const double nextMidnight = (std::floor(now / kSecondsPerDay) + 1) * kSecondsPerDay;
    record.Set("dailyAt", static_cast<std::int64_t>(nextMidnight));
    record.Set("expiresAt", static_cast<std::int64_t>(nextMidnight));
}

/// The finished quests of the last batch make room for the new one; unfinished ones stay.
void DealSeason(const Dict& record, Random& chance, double now) {
    // The list is the one inside the record, so the removals and additions below need no writing
    // back.
    const List entries = record.EnsureList("seasonQuests");
    // Runs backwards because RemoveAt shifts the later entries down, and those have been checked
    // already.
    for (int index = entries.Count() - 1; index >= 0; --index) {
        if (IsComplete(entries[index])) entries.RemoveAt(index);
    }
    // Draws against the kept entries as well as the new ones, so an unfinished quest is not dealt
    // a second time. The batch comes on top of what was kept: two unfinished quests and three
    // tables can make five entries.
    const auto deal = [&](const std::vector<BattlePassQuestsConfigSO::SlotTable>& tables, bool isPremium) {
        for (const auto& table : tables) {
            if (const Asset<QuestConfigSO> quest = PickFresh(table, entries, chance))
                entries.Add(NewEntry(*quest, isPremium));
        }
    };
    deal(Slots().freeSeasonQuestSlotTables, false);
    // Premium quests are dealt to everyone and marked. Whether they count is decided at each
    // match, so a pass bought later makes those already dealt start counting.
    deal(Slots().premiumSeasonQuestSlotTables, true);
    // Counts from now and not from the time that was due, so a player who stayed away for several
    // periods gets one batch, not one for each.
    record.Set("seasonAt", static_cast<std::int64_t>(now + Slots().seasonQueueTimeHours * kSecondsPerHour));
}

/// Moves the entry on by the match. Gives its tokens when this completes it.
int Advance(const Dict& entry, const QuestConfigSO& quest, const MatchFeats& feats, const List& moved) {
    const int old = entry.GetInt("progress");
    const int required = quest.requiredProgress();
    const int gained = ProgressIn(quest, feats);
    // A finished entry stops here, which is what keeps it from being paid again. An entry that
    // gained nothing is not reported as moved.
    if (old >= required || gained <= 0) return 0;
    // Capped at the requirement: 8 of 10 with 5 gained becomes 10, and the quest pays its tokens.
    const int progress = std::min(old + gained, required);
    entry.Set("progress", progress);
    // "old" is for the reply alone; set on the entry itself, it would end up in the stored record.
    Dict shown = entry.Clone();
    shown.Set("old", old);
    moved.Add(shown);
    return progress >= required ? quest.tokens : 0;
}

}  // namespace

// Finds the rule's concrete type in Counted and calls the matching Tally overload. The count stays
// 0 when no listed type matches, so a new kind of rule needs both a place in the list and an
// overload. Negative counts are raised to 0, so a match cannot take progress away.
int CountOf(const BaseQuestRule& rule, const MatchFeats& feats) {
    const Tally tally{feats, FindByName(ContentRoot().weapons, feats.Weapon).Get()};
    int count = 0;
    Counted::Visit(rule, [&](const auto& known) { count = tally(known); });
    return std::max(count, 0);
}

int ProgressIn(const QuestConfigSO& quest, const MatchFeats& feats) {
    // Starts at 1, since the first rule is the measure and the others are conditions. With "deal
    // damage" first and "win" second, 900 damage gives 900 in a won match and 0 in a lost one.
    for (std::size_t index = 1; index < quest.questRules.size(); ++index) {
        const BaseQuestRule& condition = *quest.questRules[index];
        if (CountOf(condition, feats) < condition.requiredProgress()) return 0;
    }
    // Needs a quest with at least one rule.
    return CountOf(*quest.questRules.front(), feats);
}

// Returns a handle into the player document, so what callers set on it is set on the player.
// Anything there that is not a dictionary is replaced by a new record.
Dict RecordOf(const Dict& player) {
    if (!player["quests"].IsDict()) player.Set("quests", QuestManager::NewRecord());
    return player.GetDict("quests");
}

void Refresh(const Dict& player, Random& chance, double now) {
    const Dict record = RecordOf(player);
    // The two kinds run on separate clocks, and each deal sets its own next time.
    if (now >= record.GetDouble("dailyAt")) DealDaily(record, chance, now);
    if (now >= record.GetDouble("seasonAt")) DealSeason(record, chance, now);
}

bool Swap(const Dict& player, int questNdx, Random& chance, double now) {
    const Dict record = RecordOf(player);
    const List daily = record.EnsureList("dailyQuests");
    const auto& tables = Slots().dailyQuestSlotTables;
    // The index picks both the entry and the slot table, so it has to fit both.
    if (questNdx < 0 || questNdx >= daily.Count() || questNdx >= std::ssize(tables)) return false;
    if (now < record.GetDouble("swapAt")) return false;
    // The entry to be replaced is still in the list, so the draw cannot bring the same quest back.
    const Asset<QuestConfigSO> quest = PickFresh(tables[questNdx], daily, chance);
    // Leaves before "swapAt" is set, so a swap that finds nothing does not start the waiting time.
    if (!quest) return false;
    // The new quest starts from 0; progress on the old one is not carried over.
    daily.Set(questNdx, NewEntry(*quest, false));
    record.Set("swapAt", static_cast<std::int64_t>(now + Slots().dailySwapTimeHours * kSecondsPerHour));
    return true;
}

void MarkSeen(const Dict& player) {
    const Dict record = RecordOf(player);
    for (const char* key : {"dailyQuests", "seasonQuests"}) {
        // Each entry is a handle, so this changes the record itself.
        for (const Value& entry : record.GetList(key)) entry.AsDict().Set("seen", true);
    }
}

/// Each entry that a match counts toward, with its quest.
void ForEachCounted(const Dict& player, const std::function<void(const Dict&, const QuestConfigSO&)>& visit) {
    const Dict record = RecordOf(player);
    const bool hasPremium = HasPremiumPass(player);
    for (const char* key : {"dailyQuests", "seasonQuests"}) {
        for (const Value& entry : record.GetList(key)) {
            const Asset<QuestConfigSO> quest = QuestNamed(entry["name"]);
            // Skips quests that the content lacks, and premium ones while the player has no pass.
            // Their entries stay in the record untouched.
            if (quest && (entry["pass"] != Value(true) || hasPremium)) visit(entry.AsDict(), *quest);
        }
    }
}

std::pair<List, int> CountMatch(const Dict& player, const MatchFeats& feats) {
    const List moved;
    int tokens = 0;
    // Daily entries come before season ones, and the moved list keeps that order.
    ForEachCounted(player, [&](const Dict& entry, const QuestConfigSO& quest) {
        tokens += Advance(entry, quest, feats, moved);
    });
    return {moved, tokens};
}

int CompleteAll(const Dict& player) {
    int tokens = 0;
    ForEachCounted(player, [&](const Dict& entry, const QuestConfigSO& quest) {
        // Finished quests pay nothing more, so a second call in a row returns 0.
        if (entry.GetInt("progress") >= quest.requiredProgress()) return;
        entry.Set("progress", quest.requiredProgress());
        tokens += quest.tokens;
    });
    return tokens;
}

}  // namespace vm::Quests
