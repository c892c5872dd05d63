/*
 * Runs a started match and drives its HUD from outside: tests change a stats block and report it,
 * call the controller's handlers, or raise named events. Most outcomes are checked through a
 * shared list of words, since actions hung on the HUD's hooks push a word when they run, and a
 * test takes the list and compares both content and order. The rest are read from widgets, usually
 * after letting some time run. The HUD reacts to differences from the previous report, so the
 * order of reports within a test matters.
 */
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Ui.h"
#include "engine/ui/View.h"
#include "game/combat/definitions/StatusEffectSO.h"
#include "game/combat/presentation/PlayerPawn.h"
#include "game/foundation/EventManager.h"
#include "game/match/GameSettings.h"
#include "game/match/TierMapSO.h"
#include "game/match/ui/ChoosePerkUIController.h"
#include "game/match/ui/HPBarUIController.h"
#include "game/match/ui/HudWidgets.h"
#include "game/match/ui/InvasionBannerUIController.h"
#include "game/match/ui/MatchUIController.h"
#include "game/tournament/ui/TournamentMatchUIController.h"
#include "support/BootedTest.h"
#include "support/MatchTest.h"

namespace vm {
namespace {

using Names = std::vector<std::string>;

// Each test gets its own started match, stats block and word list, so nothing heard in one test
// reaches the next.
class MatchHud : public MatchTest {
protected:
    MatchHud() { StartMatch(); }

    static MatchUIController& Hud() { return *Match().uiController; }
    // Sends the whole stats block as it stands. Tests change single fields and report again, which
    // leaves every other field equal to the last report.
    void Report() { Hud().UpdateNetworkStats(Match().myPlayerPawn, stats); }

    // The action captures the list's pointer and the name by copy, not the fixture, so it needs
    // neither this object nor the caller's string when it runs.
    Action Note(std::string name) {
        return Unowned([heard = heard, name] { heard->push_back(name); });
    }
    // Empties the list while returning it, so each expectation covers just what was heard since
    // the previous one.
    Names TakeHeard() { return std::exchange(*heard, {}); }

    NetworkStats stats{.Ability = {1, 1, 0, 5}, .Potion = {1, 1, 0, 20}};
    Ptr<Names> heard = New<Names>();
};

// A jump in charges is announced once. Going up from 1 to 3 names the slot of the new count,
// "ready 3", and skips "ready 2"; going down from 2 to 0 names the slot of the old count, "used
// 2", and skips "used 1".
TEST_F(MatchHud, ShowsEachChargeAndAnnouncesOnlyTheLastOfAJump) {
    for (int slot = 0; slot < 3; ++slot) {
        Hud().onAbilityReadyActionLists[slot].Add(Note(fmt::format("ready {}", slot + 1)));
        Hud().onAbilityUsedActionLists[slot].Add(Note(fmt::format("used {}", slot + 1)));
    }
    Hud().onAbilityChargesFullActions.Add(Note("full"));
    Hud().onAbilityChargesEmptyActions.Add(Note("empty"));
    // The global event is heard in the same list as the HUD's own hooks, which pins its place:
    // after the "used" word and before "empty".
    EventManager::StartListening("AbilityUsed", Unowned([note = Note("event")] { note(); }));

    stats.Ability = {3, 1, 2, 5};
    Report();
    RunSeconds(0.3);
    const auto& slots = Hud().abilityChargeBars;
    // With one charge held out of three, the first bar reads 0, the one now recharging reads 2,
    // and the one waiting behind it reads the full 5.
    EXPECT_EQ((std::vector{slots[0][0]->GetValue(), slots[1][0]->GetValue(), slots[2][0]->GetValue()}),
              (std::vector{0.f, 2.f, 5.f}));
    EXPECT_TRUE(Hud().abilityChargeVisible[2][0]->IsActiveInHierarchy());

    // Each step starts from the count that the step before it left, so the rows cannot be
    // reordered. The first repeats the count of 1 already reported and must be silent; the last
    // goes below zero and must be silent too.
    const std::pair<int, Names> steps[] = {{1, {}},
                                           {3, {"ready 3", "full"}},
                                           {2, {"used 3", "event"}},
                                           {0, {"used 2", "event", "empty"}},
                                           {-1, {}}};
    for (const auto& [charges, expected] : steps) {
        stats.Ability.Charges = charges;
        Report();
        EXPECT_EQ(TakeHeard(), expected) << charges;
    }
}

// The first report of a match is a starting point and not a gain, so a player who joins at level 4
// in tier 1 hears nothing. Later reports are measured against it.
TEST_F(MatchHud, GainsCountOnlyAfterTheFirstStatsOfAMatch) {
    Hud().onLevelActions.Add(Note("level"));
    Hud().onMaxLevelActions.Add(Note("max"));
    // Three lists cover tiers 0 to 2. The later jump from tier 1 to 4 passes tiers 1, 2 and 3; the
    // first two are heard, and tier 3 has no list, which must do no harm.
    Hud().onTierCompleteActions.resize(3);
    for (int tier = 0; tier < 3; ++tier) Hud().onTierCompleteActions[tier].Add(Note(std::to_string(tier)));

    EventManager::TriggerEvent("MatchStarted", std::to_string(kMe));
    Match().myPlayerPawn->level = 4;
    stats.Progress.Tier = 1;
    Report();
    EXPECT_EQ(TakeHeard(), Names{});

    Match().myPlayerPawn->level = 5;
    // No XP left to gain marks the highest level: "max" follows "level", and the XP bar reads full
    // instead of dividing by zero.
    Match().myPlayerPawn->xpToNext = 0;
    stats.Progress.Tier = 4;
    Report();
    EXPECT_EQ(TakeHeard(), (Names{"level", "max", "1", "2"}));
    RunSeconds(0.5);
    EXPECT_EQ(Hud().xpBars[0]->Progress(), 1);
}

TEST_F(MatchHud, TheLastTierIsTheBossPhase) {
    // The map flow has one entry more than the race counts as tiers. With 6 entries there would be
    // 5 tiers, the boss phase would be tier 4, and a team in tier 2 would stand at 2/5 of its bar.
    const int tiers = static_cast<int>(Hud().tierMap->mapFlow.size()) - 1;
    Hud().teamBossPhaseEvent.Add(Note("boss"));
    stats.Progress = {.Tier = tiers - 1, .TierProgress = 0.5f, .OtherTier = 2};
    Report();
    // The same stats again: the boss phase is announced on entering it, so a second "boss" here
    // would mean that it is announced with each report.
    Report();

    EXPECT_EQ(TakeHeard(), Names{"boss"});
    EXPECT_TRUE(Hud().teamBossPhaseObjects[0]->IsActiveSelf());
    EXPECT_FALSE(Hud().otherTeamBossPhaseObjects[0]->IsActiveSelf());
    EXPECT_FLOAT_EQ(Hud().teamBossPhaseProgress[0]->Progress(), 0.5f);
    EXPECT_FLOAT_EQ(Hud().otherTeamOverallProgress[0]->Progress(), 2.f / tiers);
}

// The flag in the message tells whether the team that unlocked the room is in first place, while
// the hooks speak from the local side, team 0. For team 1 the flag therefore turns round:
// "inFirst" true means that we trail.
TEST_F(MatchHud, RoomUnlocksSpeakFromTheLocalTeamsStanding) {
    Hud().onTeamRoomUnlockInFirst.Add(Note("we, leading"));
    Hud().onTeamRoomUnlockInLast.Add(Note("we, trailing"));
    Hud().onOtherTeamRoomUnlockInFirst.Add(Note("they, while we lead"));
    Hud().onOtherTeamRoomUnlockInLast.Add(Note("they, while we trail"));
    for (const int team : {0, 1}) {
        for (const bool inFirst : {true, false})
            Play("unlocked", Dict{{"team", team}, {"inFirst", inFirst}, {"rooms", List()}});
    }
    EXPECT_EQ(TakeHeard(),
              (Names{"we, leading", "we, trailing", "they, while we trail", "they, while we lead"}));

    // Once the match has ended, the very message that was heard first above must stay silent.
    Hud().EndMatch();
    Play("unlocked", Dict{{"team", 0}, {"inFirst", true}, {"rooms", List()}});
    EXPECT_EQ(TakeHeard(), Names{});
}

TEST_F(MatchHud, TheRaceBarsTakeTheColoursOfThePawnsInEitherPalette) {
    const auto colorOf = [](const Ref<ProgressBar>& bar) { return bar->Fill->GetComponent<Panel>()->Color; };
    const auto pawnColor = [this](int id, int team) {
        // Pawn ids differ by palette, 10 and 20 for the first pass and 11 and 21 for the second,
        // so each pass spawns new pawns and reads a colour chosen under the current setting. The
        // team has to be in the data before the spawn.
        const Dict monster = Monster(id);
        monster.Set("tm", team);
        return Spawn(monster)->teamColor;
    };
    const Ref<GameObject> race = Hud().teamOverallProgress[0]->GetObject()->Parent()->Parent();
    for (const bool colorBlind : {false, true}) {
        GameSettings::COLORBLIND_ENABLED.Set(colorBlind);
        // Switching the race off and on makes it activate again under the palette just set, before
        // its colours are read.
        race->SetActive(false);
        race->SetActive(true);
        EXPECT_EQ(colorOf(Hud().teamOverallProgress[0]), pawnColor(10 + colorBlind, 0));
        EXPECT_EQ(colorOf(Hud().otherTeamOverallProgress[0]), pawnColor(20 + colorBlind, 1));
    }
    // Placed after the loop, so it compares the two teams in the colour-blind palette, the last
    // one set.
    EXPECT_NE(colorOf(Hud().teamOverallProgress[0]), colorOf(Hud().otherTeamOverallProgress[0]));
}

// Winner 0 is the local team, 1 the other team and -1 a tie, while -2 tells nothing. The reason
// can overrule the winner: winner 0 with reason 1 is a tie.
TEST_F(MatchHud, TellsTheOutcome) {
    // With no such controller set, the HUD still has to run its own win, lose and tie actions.
    Hud().matchCompleteUIController = nullptr;
    Hud().onMatchWinActions.Add(Note("win"));
    Hud().onMatchLoseActions.Add(Note("lose"));
    Hud().onMatchTieActions.Add(Note("tie"));
    const std::tuple<int, int, Names> cases[] = {
        {0, 0, {"win"}}, {1, 0, {"lose"}}, {-1, 0, {"tie"}}, {-2, 0, {}}, {0, 1, {"tie"}}};
    for (const auto& [winner, reason, expected] : cases) {
        EventManager::TriggerEvent(
            "MatchComplete",
            Dict{{"winner", winner}, {"reason", reason}, {"t", List{1, 0}}, {"p", List{0.5, 0}}});
        EXPECT_EQ(TakeHeard(), expected) << winner;
    }
    // The final message also carries the standing per team: tier 1 plus progress 0.5 gives 1.5,
    // over the same tier count that the race bar uses during play.
    EXPECT_FLOAT_EQ(Hud().teamOverallProgress[0]->Progress(), 1.5f / (Hud().tierMap->mapFlow.size() - 1));
}

// A player's name may look like markup. The tag has to appear on screen as typed, so the label
// must not read "<b>" as bold.
TEST_F(MatchHud, TheDeathPanelNamesTheKillerLetterForLetter) {
    Hud().HandleDeath(false, "<b>Mo", "Bow_Ice", 7, 3);
    RunSeconds(0.5);
    EXPECT_TRUE(IsTextShown("<b>Mo"));
    EXPECT_TRUE(Hud().PlayerWeaponImages[0]->Sprite);

    Hud().HandleRespawn();
    RunSeconds(0.5);
    EXPECT_FALSE(IsTextShown("<b>Mo"));
}

// The HUD counts invaders. The banner opens when the first one enters, stays while one of them
// remains, and closes when the last one leaves.
TEST_F(MatchHud, AnInvasionLastsFromItsFirstInvaderToItsLast) {
    InvasionBannerUIController& banner = *Hud().GetComponent<InvasionBannerUIController>();
    banner.onBeingInvaded.Add(Note("invaded"));
    banner.OnInvasionAlmostOver.Add(Note("almost"));
    banner.onInvasionOver.Add(Note("over"));

    // Leaving before anyone has entered must not take the count below zero. At -1, the two entries
    // below would make it 1, and the first departure would end the invasion too early.
    Hud().HandleInvaderLeaving();
    Hud().HandleInvaderEntering();
    Hud().HandleInvaderEntering();
    Hud().UpdateInvaderTimeRemaining(20.5f);
    // A second time within the same state update is ignored, so the text keeps the 20.5 given
    // first, shown as "20s", and the low value 2 does not set off "almost".
    Hud().UpdateInvaderTimeRemaining(2);
    EXPECT_EQ(banner.invasionTimeRemainingText[0]->GetText(), "20s");
    Hud().HandleInvaderLeaving();
    EXPECT_EQ(TakeHeard(), Names{"invaded"});

    for (const float seconds : {4.5f, 4.f}) {
        // Opens a new state update, after which one remaining time is accepted again. Both 4.5 and
        // 4 get through, yet "almost" is heard once for the whole invasion.
        Hud().NotifyStartStateUpdate();
        Hud().UpdateInvaderTimeRemaining(seconds);
    }
    Hud().HandleInvaderLeaving();
    EXPECT_EQ(TakeHeard(), (Names{"almost", "over"}));
}

// Ranks come in counted from zero, so 3 is shown as "4" and takes the background for places after
// the third. Using the number unshifted would light the third-place background.
TEST_F(MatchHud, ALineupCardDoesWithoutAWeaponAndCountsRanksFromOne) {
    MatchLineupPlayerUIController& card = *Hud().myTeamLineupPlayers[0];
    card.Initialize("Ada", "", nullptr, 2, 1200, 3);
    EXPECT_FALSE(card.WeaponIcon->Sprite);
    EXPECT_EQ(card.PlayerRankText->GetText(), "4");
    EXPECT_TRUE(card.OtherRankBackground->IsActiveSelf());
    EXPECT_FALSE(card.ThirdRankBackground->IsActiveSelf());
}

TEST_F(MatchHud, AMonstersBarShowsWhileItIsHurtAndLagsBehindAHit) {
    const auto bar = Instantiate(Assets::Get<HPBarUIController>("ui/match/MonsterBar"), Match().worldCanvas);
    bar->SetHealth(100, 100);
    RunSeconds(0.3);
    EXPECT_FALSE(bar->hideGroup[0]->IsActiveSelf());

    // The main fill drops to 60 at once, while the lagging fill still stands at 100 after 0.1
    // seconds and has caught up by 0.6.
    bar->SetHealth(60, 100);
    RunSeconds(0.1);
    EXPECT_TRUE(bar->hideGroup[0]->IsActiveSelf());
    EXPECT_EQ(bar->hpBarFills[0]->GetValue(), 60);
    EXPECT_EQ(bar->hpBarLagFills[0]->GetValue(), 100);
    RunSeconds(0.5);
    EXPECT_EQ(bar->hpBarLagFills[0]->GetValue(), 60);

    // No time runs before the check, so death must hide the bar in the call itself.
    bar->OnDeath();
    EXPECT_FALSE(bar->hideGroup[0]->IsActiveSelf());
}

TEST_F(MatchHud, AMonstersBarShowsAPipWhileAStatusLastsAndTakesItsIconOnceLoaded) {
    const auto bar = Instantiate(Assets::Get<HPBarUIController>("ui/match/MonsterBar"), Match().worldCanvas);
    const auto poisoned = Assets::Get<const StatusEffectSO>("Design/Statuses/Poisoned");
    const Ptr<LoadedStatusEffect> loaded = Await(poisoned->LoadAsync());
    const Ref<Image> pip = bar->statusStacks[0].statusViews[0];

    StatusEffectTracker tracker;
    tracker.AddStatusEffect("Poisoned");
    tracker.AddStatusEffect("Poisoned");
    // Linked with an empty load result, as while the icon is still loading: the pip has to show
    // already, just without a sprite.
    tracker.UpdateStatusEffectLink(poisoned, {});
    bar->UpdateStatusViews(tracker);
    EXPECT_TRUE(pip->GetObject()->IsActiveSelf());
    EXPECT_FALSE(pip->Sprite);

    // Only the link changes here. An update that compared nothing but stack counts would see no
    // difference and leave the pip blank.
    tracker.UpdateStatusEffectLink(poisoned, loaded);
    bar->UpdateStatusViews(tracker);
    EXPECT_EQ(pip->Sprite, loaded->displayIcon()) << "the same stacks, now with their icon";

    // Two stacks were added, so the first removal leaves one and the pip stays; only the second
    // removal hides it.
    tracker.RemoveStatusEffect("Poisoned");
    bar->UpdateStatusViews(tracker);
    EXPECT_TRUE(pip->GetObject()->IsActiveSelf());
    tracker.RemoveStatusEffect("Poisoned");
    bar->UpdateStatusViews(tracker);
    EXPECT_FALSE(pip->GetObject()->IsActiveSelf());
}

// Burning is added first but never linked to a loaded asset, so it takes no place. Poisoned moves
// into the first one and the second stays hidden, leaving no gap.
TEST_F(MatchHud, StatusesTakeThePlacesInOrderOnceLoaded) {
    const auto poisoned = Assets::Get<const StatusEffectSO>("Design/Statuses/Poisoned");
    const Ptr<LoadedStatusEffect> loaded = Await(poisoned->LoadAsync());
    HPBarUIController& bar = *Hud().playerHpBarController;
    auto& first = bar.statusEffectHookups[0];
    first.OnIncreaseAboveOneCount.Add(Note("above one"));
    first.OnDecreaseToOneCount.Add(Note("to one"));

    StatusEffectTracker tracker;
    tracker.AddStatusEffect("Burning");
    tracker.AddStatusEffect("Poisoned");
    tracker.UpdateStatusEffectLink(poisoned, loaded);
    bar.UpdateStatusViews(tracker);
    EXPECT_EQ(first.Icon->Sprite, loaded->displayIcon());
    EXPECT_FALSE(bar.statusEffectHookups[1].Root->IsActiveSelf());

    tracker.AddStatusEffect("Poisoned");
    bar.UpdateStatusViews(tracker);
    EXPECT_EQ(first.Count->GetText(), "2");
    // From 2 stacks to 1 "to one" is heard; from 1 to 0 nothing more is heard and the place is
    // hidden.
    for (int stack = 0; stack < 2; ++stack) {
        tracker.RemoveStatusEffect("Poisoned");
        bar.UpdateStatusViews(tracker);
    }
    EXPECT_EQ(TakeHeard(), (Names{"above one", "to one"}));
    EXPECT_FALSE(first.Root->IsActiveSelf());
}

TEST_F(MatchHud, TheTimersStackClearOfOneAnotherAndTheHerosStatusChipsOfThemAndOfAPerkOffer) {
    const Ref<GameObject> hud = Hud().GetObject();
    const auto timerOf = [](const Ref<Label>& amount) { return amount->GetObject()->Parent(); };
    const auto& banner = *hud->GetComponent<InvasionBannerUIController>();
    // A tournament's points and its clock show together, the clock once the timed part starts.
    const Ref<GameObject> points = Hud().tournamentPointsBars[0]->GetObject();
    const Ref<GameObject> clock =
        timerOf(hud->GetComponentInChildren<TournamentMatchUIController>()->timerText);
    const Ref<GameObject> tournament = points->Parent();
    // Points and clock must share this parent, because the loop below shows and hides both through
    // it.
    ASSERT_EQ(clock->Parent(), tournament);
    clock->SetActive(true);
    const Ref<GameObject> trip = timerOf(banner.portalTimeRemainingText[0]);
    const Ref<GameObject> invader = timerOf(banner.invasionTimeRemainingText[0]);
    const Ref<GameObject> offer = hud->GetComponent<ChoosePerkUIController>()->PerkItemsContentView->Parent();
    offer->GetComponent<View>()->ShowInstantly();
    for (const auto& chip : Hud().playerHpBarController->statusEffectHookups) chip.Root->SetActive(true);
    // Fails the test when either object has no rectangle on screen. Otherwise a hidden part would
    // count as clear of everything, and the layout check would pass without checking.
    const auto meet = [](const Ref<GameObject>& one, const Ref<GameObject>& other) {
        const std::optional<Rect> mine = Ui::ScreenRectOf(one), theirs = Ui::ScreenRectOf(other);
        EXPECT_TRUE(mine && theirs) << one->Name() << ", " << other->Name();
        return mine && theirs && !mine->Intersection(*theirs).IsEmpty();
    };

    // Each timer takes the place of those above it that do not show.
    const std::vector<Ref<GameObject>> timerSets[] = {
        {trip}, {invader}, {trip, invader}, {tournament}, {tournament, trip, invader}};
    for (const std::vector<Ref<GameObject>>& timers : timerSets) {
        for (const Ref<GameObject>& timer : {tournament, trip, invader})
            timer->SetActive(std::ranges::find(timers, timer) != timers.end());
        RunSeconds(0.5);
        std::vector<Ref<GameObject>> pills;
        for (const Ref<GameObject>& timer : timers) {
            if (timer == tournament) {
                // The tournament object is only a container, so its two visible parts are measured
                // in its place.
                pills.insert(pills.end(), {points, clock});
            } else {
                pills.push_back(timer);
            }
        }
        // The pills keep apart; only their symbols and gauges reach into the spacing.
        for (auto pill = pills.begin(); pill != pills.end(); ++pill) {
            for (auto above = pills.begin(); above != pill; ++above) {
                EXPECT_FALSE(meet(*pill, *above)) << (*pill)->Name() << " meets " << (*above)->Name()
                                                  << " of " << timers.size() << " timers";
            }
        }
        std::vector<Ref<GameObject>> others{offer};
        for (const Ref<GameObject>& pill : pills) {
            others.push_back(pill);
            // Chips must also clear a pill's children, which may stick out beyond the pill's own
            // rectangle.
            for (const Ptr<GameObject>& part : pill->ChildList()) others.emplace_back(part);
        }
        for (const auto& chip : Hud().playerHpBarController->statusEffectHookups) {
            for (const Ref<GameObject>& other : others) {
                EXPECT_FALSE(meet(chip.Root, other)) << chip.Root->Name() << " meets " << other->Name()
                                                     << " of " << timers.size() << " timers";
            }
        }
    }
}

TEST_F(MatchHud, TheNewsOfATeamPowerNamesItsFinderRightAfterItsWords) {
    Play("ui", Dict{{"t", "teampower"}, {"p", "Tamsin"}});
    RunSeconds(0.5);
    std::optional<Rect> words, name;
    for (const VisibleText& shown : Ui::VisibleTexts()) {
        if (shown.Text == "Team power from") words = shown.ScreenRect;
        if (shown.Text == "Tamsin") name = shown.ScreenRect;
    }
    // Stops here if either text is not on screen, since the next line reads both rectangles.
    ASSERT_TRUE(words && name);
    const float gap = name->Min.x - words->Max.x;
    EXPECT_GT(gap, 0);
    EXPECT_LT(gap, 20) << "pixels between the words and the name";
}

}  // namespace
}  // namespace vm
