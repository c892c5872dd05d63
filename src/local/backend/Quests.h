// The player's quests record ("quests" of the player document): which quests fill the daily and season
// slots, and how far each has come. The backend alone changes it; the client asks with the commands of
// commands/QuestCommands.cpp and reads the record from their replies.
//
// A match counts toward every quest that is not yet complete (premium season quests only for a player who
// owns the premium pass). A quest's first rule gives the count; its other rules are conditions that the same
// match must meet. A quest is paid once, in the match that completes it.
#pragma once

#include "core/Value.h"

namespace vm {

class BaseQuestRule;
class QuestConfigSO;
class Random;
class WeaponSO;

/// What one player did in one match, in the units that quest rules count. The match server reports it.
struct MatchFeats {
    std::string Weapon;
    /// By perk rarity, 1 to 5.
    std::map<int, int> PerksChosen;
    int Damage = 0;
    /// Dealt by the special ability.
    int AbilityDamage = 0;
    int Kills = 0;
    /// By entity tag name; a monster with several tags counts under each.
    std::map<std::string, int> KillsByTag;
    int PlayerKillsInvading = 0;
    int PlayerKillsDefending = 0;
    int Potions = 0;
    int Rolls = 0;
    /// Statuses put on others, by status name.
    std::map<std::string, int> StatusesApplied;
    int Healing = 0;
    bool IsWin = false;
};

namespace Quests {

/// How much the match counts toward the rule.
int CountOf(const BaseQuestRule& rule, const MatchFeats& feats);
/// How much the match counts toward the quest: its first rule's count, or 0 when a further rule is not met.
int ProgressIn(const QuestConfigSO& quest, const MatchFeats& feats);

/// The record, made when it is missing.
Dict RecordOf(const Dict& player);
/// Deals new daily quests when they are due, and a new batch of season quests. Both times are then in the
/// future.
void Refresh(const Dict& player, Random& chance, double now);
/// Replaces a daily quest with another of its slot, unless the swap time has not come. False when nothing
/// changed.
bool Swap(const Dict& player, int questNdx, Random& chance, double now);
void MarkSeen(const Dict& player);

/// Counts the match toward the quests. Gives the entries that moved, with their "old" progress, and the
/// tokens of the quests that it completed.
std::pair<List, int> CountMatch(const Dict& player, const MatchFeats& feats);
/// Completes every quest that a match could count toward, for development. Gives the tokens that they pay.
int CompleteAll(const Dict& player);

}  // namespace Quests
}  // namespace vm
