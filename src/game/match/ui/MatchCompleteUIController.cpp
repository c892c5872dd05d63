/*
 * Builds the results screen from one payload: first the outcome and duration, then a table for
 * each team, and last the local player's card. The card's entry is found by user id among the own
 * team's statistics, so it depends on the team id that MatchController holds. Labels are filled at
 * once, while the weapon, gear and perks arrive through callbacks after Initialize has returned.
 * The screen can be initialized again, since the containers are emptied before they are filled.
 */
#include "game/match/ui/MatchCompleteUIController.h"

#include "core/Codec.h"
#include "engine/render/Sprite.h"
#include "game/combat/definitions/PerkSO.h"
#include "game/foundation/ApplicationConstants.h"
#include "game/foundation/GameOperationsDirector.h"
#include "game/foundation/ui/OptionalWidgets.h"
#include "game/foundation/util/GameUtils.h"
#include "game/match/MatchController.h"
#include "game/match/ui/MatchStatsUIController.h"
#include "game/player/PlayerManager.h"
#include "game/progression/TierSO.h"
#include "game/progression/WeaponSO.h"
#include "game/progression/ui/GearItemUIController.h"

namespace vm {
namespace {

// The payload's winner for a draw. Values from 0 up are teams, and any other negative value
// enables none of the outcome objects.
constexpr int kTie = -1;

/// "2:05.3". Hours are dropped.
std::string DurationText(int milliseconds) {
    // Works in whole tenths, cutting off the rest: 125370 ms give 1253 tenths, so 2 minutes, 5
    // seconds and 3 tenths. A negative duration reads as zero.
    const int tenths = std::max(0, milliseconds) / 100;
    return fmt::format("{}:{:02}.{}", tenths / 600 % 60, tenths / 10 % 60, tenths % 10);
}

int TotalDamage(const List& entries) {
    // Summed as a double, so that large damages cannot overflow an int on the way. An entry that
    // is not a dictionary counts as 0.
    double total = 0;
    for (const Value& entry : entries) total += entry.IsDict() ? entry.AsDict().GetInt("damage") : 0;
    return RoundToInt(total);
}

}  // namespace

VM_DESCRIBE(MatchCompleteUIController, PCGBehaviour) {
    // ShowTeam and LoadPerks use these without a null check. PerkItemTemplate is not among them,
    // as LoadPerks can do without it.
    VM_REQUIRED(YourTeamStatsContainer, OpponentTeamStatsContainer, StatItemTemplate, EmptyItemTemplate,
                YourPerkChoicesContainer);
    VM_FIELDS(VictoryEnabledObjects, DefeatEnabledObjects, TieEnabledObjects, onTournamentVictory,
              onTournamentTimesUp, CompleteTimeTexts, LocalPlayerMatchStatsUIController,
              YourTeamTotalDamageTexts, OpponentTeamTotalDamageTexts, MinimumItemsPerTeam,
              onShouldShowTutorialStats, YourNameTexts, YourGuildTexts, YourLevelTexts, YourWeaponIcons,
              YourWeaponLevelTexts, YourGearItemControllers, YourTrophyTexts, YourTierIcons, YourTierTexts,
              YourTotalDamageTexts, YourTotalHealingTexts, YourTotalKillsTexts, YourTotalPlayerKillsTexts,
              PerkItemTemplate, onDamageBest, onHealingBest, onKillsBest, onPlayerKillsBest);
}

void MatchCompleteUIController::Initialize(const Dict& payload) {
    if (ApplicationConstants::DevelopmentBuild) {
        GameUtils::LogDev("Match Complete:\n" + Json::Write(payload, Json::Layout::Indented));
    }
    ShowOutcome(payload.GetInt("winner"));
    ShowPlainText(CompleteTimeTexts, DurationText(payload.GetInt("timeMS")));

    const List ownEntries = payload["stats"][MatchController::inst->teamId].AsList();
    // The rows of both teams are collected, because the tutorial setting below applies to every
    // one of them.
    std::vector<Ref<MatchStatsUIController>> rows = ShowTeam(ownEntries, true);
    const List otherEntries = payload["stats"][MatchController::inst->GetOtherTeam()].AsList();
    std::ranges::move(ShowTeam(otherEntries, false), std::back_inserter(rows));

    const PlayerManager& player = *PlayerManager::inst;
    // The choice rests on GetCurrentTierHighest, not on the tier in the payload, which only the
    // card shows.
    if (player.GetTierSOFromTier(player.GetCurrentTierHighest())->ignoreTrophies) {
        for (const Ref<MatchStatsUIController>& row : rows) row->SetIsTutorial(true);
        onShouldShowTutorialStats.Invoke();
    }

    // Stays empty if no entry carries the player's id, and the card is then left as it was.
    Value ownEntry;
    for (const Value& entry : ownEntries) {
        if (entry["id"] == player.GetUID()) ownEntry = entry;
    }
    if (ownEntry.HasValue()) InitializeIndividualStats(ownEntry.AsDict());
}

void MatchCompleteUIController::ShowOutcome(int winner) {
    const MatchController& match = *MatchController::inst;
    const auto show = [&](const std::vector<Ref<GameObject>>& objects, bool applies) {
        // Objects are switched off as well as on, and a tournament match switches off all three
        // groups, since it reports through its own events.
        for (const Ref<GameObject>& object : objects) ShowIf(object, applies && !match.IsTournamentMatch);
    };
    show(TieEnabledObjects, winner == kTie);
    show(VictoryEnabledObjects, winner >= 0 && match.IsMyTeam(winner));
    // The test for 0 or more keeps a tie from showing as a defeat, as -1 is not the player's team
    // either.
    show(DefeatEnabledObjects, winner >= 0 && !match.IsMyTeam(winner));
    if (match.IsTournamentMatch)
        (match.IsTournamentTimesUp ? onTournamentTimesUp : onTournamentVictory).Invoke();
}

std::vector<Ref<MatchStatsUIController>> MatchCompleteUIController::ShowTeam(const List& entries,
                                                                             bool isLocalTeam) {
    const Ref<GameObject> container = isLocalTeam ? YourTeamStatsContainer : OpponentTeamStatsContainer;
    // Needed before any row is made, because each row receives the whole team's damage along with
    // its own entry.
    const int damage = TotalDamage(entries);
    container->DestroyChildren();
    ShowNumber(isLocalTeam ? YourTeamTotalDamageTexts : OpponentTeamTotalDamageTexts, damage);

    std::vector<Ref<MatchStatsUIController>> rows;
    for (int index = 0; index < entries.Count(); ++index) {
        rows.push_back(Instantiate(StatItemTemplate, container));
        rows.back()->Initialize(entries[index], damage, index, isLocalTeam);
        // IsLocalPlayer is read after the row's Initialize has been given the entry. The repeated
        // row then gets the same arguments.
        if (isLocalTeam && rows.back()->IsLocalPlayer && LocalPlayerMatchStatsUIController) {
            LocalPlayerMatchStatsUIController->Initialize(entries[index], damage, index, isLocalTeam);
        }
    }
    // Pads a short team: two players with a minimum of 3 add one empty row at index 2, and a full
    // team adds none. Empty rows are not returned, so Initialize does not reach them with the
    // tutorial setting.
    for (int index = entries.Count(); index < MinimumItemsPerTeam; ++index) {
        Instantiate(EmptyItemTemplate, container)->Initialize({}, damage, index, isLocalTeam);
    }
    return rows;
}

void MatchCompleteUIController::InitializeIndividualStats(const Dict& entry) {
    ShowPlainText(YourNameTexts, entry.GetString("name"));
    ShowPlainText(YourGuildTexts, entry.GetString("guildName"));
    ShowNumber(YourLevelTexts, entry.GetInt("level"));
    ShowNumber(YourWeaponLevelTexts, entry.GetInt("weaponLevel"));
    ShowNumber(YourTrophyTexts, entry.GetInt("trophies"));
    // An entry without a tier counts as tier 1.
    const Asset<TierSO> tier = PlayerManager::inst->GetTierSOFromTier(entry.GetInt("tier", 1));
    ShowPlainText(YourTierTexts, tier->displaySubtitle());
    for (const Ref<Image>& image : YourTierIcons) ShowSprite(image, tier->icon());
    // ShowWeapon runs as the callback once the weapon's definition is there; the rest of the card
    // does not wait for it.
    LoadWeaponOf(entry, GetObject(), {this, &MatchCompleteUIController::ShowWeapon});
    LoadPerks(entry.GetList("perksChosen").ToStrings());
    ShowStatistics(entry);
}

void MatchCompleteUIController::ShowWeapon(const Asset<WeaponSO>& weapon) {
    for (const Ref<Image>& image : YourWeaponIcons) {
        spriteAssigner.AssignAsync(image, weapon->iconRef.LoadOrDefaultAsync()).FireAndForget();
    }
    const auto fillCells = [this](const Task<Ptr<LoadedWeapon>>& load) {
        for (const Ref<GearItemUIController>& cell : YourGearItemControllers) {
            cell->Initialize(PlayerManager::inst->uiConfig, load.Result());
        }
    };
    // The weapon is loaded once, and every gear cell receives that same result.
    weapon->LoadAsync().Then({this, fillCells});
}

void MatchCompleteUIController::LoadPerks(const std::vector<std::string>& addresses) {
    YourPerkChoicesContainer->DestroyChildren();
    // Checked after the container is emptied, so the perks of an earlier result go even when there
    // is no template for new ones.
    if (!PerkItemTemplate) return;
    std::map<std::string, int> earlierPicks;
    for (int position = 0; position < std::ssize(addresses); ++position) {
        // Counts the earlier picks of the same perk: the picks A, B, A get 0, 0 and 1. It is fixed
        // when the load is requested, so it does not depend on when the callback runs.
        const int stackCount = earlierPicks[addresses[position]]++;
        // Copies position and stackCount, since the loop's variables are gone by the time that a
        // later callback runs.
        const auto show = [=, this](const Task<AssetHandle<PerkSO>>& load) {
            // A perk that fails leaves no cell, and the others keep the positions that they were
            // picked at.
            if (!load.IsSucceeded()) return Log::Error("Perks failed to load.");
            ShowPerk(load.Result().Asset(), position, stackCount);
        };
        GameOperationsDirector::inst->LoadAssetAsyncThreadSafe<PerkSO>(GetObject(), addresses[position],
                                                                       {this, show});
    }
}

void MatchCompleteUIController::ShowPerk(const Asset<PerkSO>& perk, int position, int stackCount) {
    // The definitions arrive in the order asked for, so the cells stand in pick order however long each
    // takes.
    const Ref<MatchStatsPerkUIController> cell = Instantiate(PerkItemTemplate, YourPerkChoicesContainer);
    // The cell already stands in its place and is only filled here, so a slow second load cannot
    // change the order. Positions are passed on counting from 1.
    const auto fill = [=](const Task<Ptr<LoadedPerk>>& load) {
        cell->Initialize(load.Result(), position + 1, stackCount);
    };
    perk->LoadAsync().Then({cell, fill});
}

void MatchCompleteUIController::ShowStatistics(const Dict& entry) {
    const auto show = [&](const char* key, const Labels& labels, const char* bestKey,
                          const BetterEvent& onBest) {
        ShowNumber(labels, entry.GetInt(key));
        // A best has to be beaten, not equalled: 500 against a best of 500 runs nothing. An entry
        // without "bests" runs no event at all.
        if (entry["bests"].HasValue() && entry.GetInt(key) > entry.GetDict("bests").GetInt(bestKey))
            onBest.Invoke();
    };
    show("damage", YourTotalDamageTexts, "bestDamage", onDamageBest);
    show("healing", YourTotalHealingTexts, "bestHealing", onHealingBest);
    show("kills", YourTotalKillsTexts, "bestKills", onKillsBest);
    show("playerKills", YourTotalPlayerKillsTexts, "bestPlayerKills", onPlayerKillsBest);
}

}  // namespace vm
