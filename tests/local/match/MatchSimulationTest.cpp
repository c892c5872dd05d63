/*
 * Drives MatchSimulation directly, with no room or connection around it, and judges it by the
 * messages it gives and by the state of its battle. Input goes in through Receive, as a client's
 * messages would, and Tick moves the match on and returns what clients would hear. Most
 * BotMatchTest cases play whole matches, often over several seeds, because one match says little
 * about balance. The SteeredHeroTest cases start in the Playing state, send messages as one hero
 * and then look at its actions or fields. A test that plays a hero of its own greets it and sends
 * "ready" before the first tick.
 */
#include "core/Codec.h"
#include "engine/assets/ContentCheck.h"
#include "game/combat/definitions/AbilitySO.h"
#include "game/combat/definitions/PerkSO.h"
#include "game/combat/definitions/PerkVisualsController.h"
#include "game/progression/WeaponSO.h"
#include "local/backend/Rewards.h"
#include "local/match/MatchSimulation.h"
#include "support/GameTest.h"

namespace vm {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;

// Bounds the loops that wait for an ending or for drops, so that a match that does not get there
// fails its test instead of hanging it.
constexpr int kLongestMatchTicks = 7000;

Asset<TierMapSO> MapNamed(std::string_view name) {
    return FindByName(ContentRoot().maps, name);
}

Entrant Newcomer() {
    // The tests find this hero again by its uid, "me".
    return {.Uid = "me", .Name = "Me", .Weapon = FindByName(ContentRoot().weapons, "Sword_Neutral")};
}

/// Gives the payload of "complete", and shows every message to the watcher.
Dict PlayOut(MatchSimulation& match, const std::function<void(const MatchMessage&)>& watch = {}) {
    for (int tick = 0; tick < kLongestMatchTicks; ++tick) {
        // Without a watcher Tick gets false. No test here that reads "s" messages passes false, so
        // one that needs them must hand in a watcher.
        for (const MatchMessage& message : match.Tick(watch != nullptr)) {
            if (watch) watch(message);
            // The watcher has already seen this message, but it does not see those that follow it
            // in the same tick.
            if (message.Type == "complete") return message.Payload.AsDict();
        }
    }
    ADD_FAILURE() << "The match did not end";
    return {};
}

using BotMatchTest = GameTest;

// With no entrants, both teams are bots alone. Seed 1 is played twice, and its two "complete"
// payloads must be equal.
TEST_F(BotMatchTest, BotsBeatTheBossOfEveryMapInTwoToFourMinutes) {
    constexpr int kSeeds = 12;
    for (const Asset<TierMapSO>& map : ContentRoot().maps) {
        double seconds = 0;
        Value firstResult;
        for (int seed = 1; seed <= kSeeds; ++seed) {
            MatchSimulation match(map, {}, seed);
            const Dict result = PlayOut(match);
            const auto& layers = match.GetBattle().Layers;
            // Either team may be the one that finishes, as both are bots.
            EXPECT_TRUE(layers[0].IsFinished || layers[1].IsFinished) << map->Name() << ", seed " << seed;
            // Turns milliseconds into seconds and adds a twelfth of each match, so the sum is the
            // mean: twelve matches of 180000 ms add 15 each and give 180.
            seconds += result.GetDouble("timeMS") / 1000 / kSeeds;
            if (seed == 1) firstResult = result;
        }
        // 180 give or take 60 is the two to four minutes. Maps for a single player may take any
        // time, but must still end and replay alike.
        if (!map->singlePlayer) EXPECT_NEAR(seconds, 180, 60) << map->Name();
        MatchSimulation replay(map, {}, 1);
        EXPECT_EQ(Value(PlayOut(replay)), firstResult) << map->Name() << " went otherwise from the same seed";
    }
}

// The comparison is over what a client hears during the whole match, not just over its result.
TEST_F(BotMatchTest, OneSeedGivesOneMatch) {
    const auto transcript = [](int seed) {
        MatchSimulation match(MapNamed("MossyCrypt"), {}, seed);
        std::string bytes;
        // Only payloads go into the transcript, not the message types. A hash stands for the
        // bytes, so that a failure prints two numbers and not a whole match.
        PlayOut(match, [&](const MatchMessage& message) { bytes += MessagePack::Encode(message.Payload); });
        return std::hash<std::string>()(bytes);
    };
    const size_t first = transcript(5);
    EXPECT_EQ(transcript(5), first);
    // Without this, a simulation that ignored its seed would pass.
    EXPECT_NE(transcript(6), first);
}

/// Keeps the books that a client keeps, and objects to what a client would stumble over.
struct Bookkeeper {
    // Entities are introduced by "sw", "rm" and "pr", and retired by the "f" and "c" lists of "s".
    void Read(const MatchMessage& message) {
        if (message.Type == "sw" || message.Type == "rm" || message.Type == "pr") {
            for (const Value& entity : message.Payload["e"].AsList()) {
                // The insertion fails on an id that is already known, so an id introduced twice is
                // an error, even if it was retired in between.
                EXPECT_TRUE(Known.insert(entity["id"].AsInt()).second) << entity.ToString();
                // "sw" and "rm" entities must carry a list in "os", and "pr" entities must not.
                EXPECT_EQ(entity["os"].IsList(), message.Type != "pr");
            }
        }
        if (message.Type != "s") return;
        const Dict state = message.Payload.AsDict();
        // Actions are read before the lists below retire any id, so an entity may still act in the
        // very state that retires it. In the other order that would count as an error.
        for (const Value& entity : state.GetList("e")) ReadEntity(entity.AsDict());
        for (const Value& id : state.GetList("f")) EXPECT_TRUE(Gone.insert(id.AsInt()).second);
        // Entries of "c" are dictionaries with an id, those of "f" bare ids. Both go into one set,
        // so an id named in both lists fails here.
        for (const Value& shot : state.GetList("c")) EXPECT_TRUE(Gone.insert(shot["id"].AsInt()).second);
    }

    void ReadEntity(const Dict& entity) {
        const int id = entity.GetInt("id");
        // An entity may act only after its introduction and before its retirement.
        EXPECT_TRUE(Known.contains(id) && !Gone.contains(id)) << id;
        for (const Value& action : entity.GetList("q")) {
            const std::string code = action["t"].AsString();
            Codes.insert(code);
            // The ids that "it" and "ps" name must have been introduced, but they may be retired
            // by now: Known does not shrink.
            if (code == "it") EXPECT_TRUE(Known.contains(action["1"][1].AsInt()));
            if (code == "ps") EXPECT_TRUE(Known.contains(action["d"]["p"].AsInt()));
            // Counts up on "is" and down on "isr" for each pair of entity and name. One "is" and
            // then two "isr" give 1, 0 and -1, and the -1 fails, since a client would be told to
            // remove what it does not have.
            if (code == "is") ++Stacks[{id, action["d"]["n"].AsString()}];
            // The extra parentheses keep the comma inside the braces from splitting the macro's
            // arguments.
            if (code == "isr") EXPECT_GE((--Stacks[{id, action["d"]["n"].AsString()}]), 0);
        }
    }

    std::set<int> Known;
    std::set<int> Gone;
    // Kept so that a test can tell whether the checks above had anything to check.
    std::set<std::string> Codes;
    std::map<std::pair<int, std::string>, int> Stacks;
};

TEST_F(BotMatchTest, AClientThatJoinsMidwayHearsOnlyOfWhatItKnows) {
    MatchSimulation match(MapNamed("FrozenHalls"), {}, 3);
    // What these ticks say is dropped, so the books start as empty as those of a client that was
    // not there.
    for (int tick = 0; tick < 300; ++tick) match.Tick(false);
    Bookkeeper books;
    // Clients pass over the projectiles that were fired before they came.
    for (const Shot& shot : match.GetBattle().Shots) books.Known.insert(shot.Id);
    for (const MatchMessage& message : match.Greet(*match.FindHero("bot-0"))) {
        // Read makes all ids of the message known first, so that ReadEntity below accepts them,
        // even where an action names an entity that stands later in the list.
        books.Read(message);
        // Entities in "sw" and "rm" may bring actions along. They are booked too, or a later "isr"
        // for a stack told of here would push its count below zero.
        if (message.Type != "sw" && message.Type != "rm") continue;
        for (const Value& entity : message.Payload["e"].AsList()) books.ReadEntity(entity.AsDict());
    }
    const Dict result = PlayOut(match, [&](const MatchMessage& message) { books.Read(message); });

    // The checks in Bookkeeper hang on these codes. If a match brought none of them, the test
    // would pass without having checked anything.
    EXPECT_THAT(books.Codes, testing::IsSupersetOf({"a", "ae", "afe", "it", "is", "isr", "pl"}));
    EXPECT_EQ(result["p"][result.GetInt("winner")], 1);
    EXPECT_EQ(result["stats"][1].AsList().Count(), 3);
}

// The unsupported effect sits inside a DelayEffect, so the check has to look into nested effects
// to find it.
TEST_F(BotMatchTest, ContentThatTheServerCannotRunIsRefused) {
    Assets::Add(
        "Design/Abilities/Odd",
        "AbilitySO: {displayName: '', description: '', effects: [{DelayEffect: {effects: [VortexEffect]}}]}");
    const std::vector<std::string> problems = CheckContent().Problems;
    EXPECT_THAT(problems, Contains(HasSubstr("does not run VortexEffect")));
}

/// Plays as a beginner does, by messages alone: walks up to the nearest monster, swings, and never dodges. It
/// claims its experience and picks the first perk, unless it only fights.
void PlayPlainly(MatchSimulation& match, Hero& hero, bool onlyFights = false) {
    const Battle& battle = match.GetBattle();
    const Fighter* target = nullptr;
    for (const Fighter* other : battle.Present) {
        // The first living opponent is taken as it comes, and after that only a nearer one
        // replaces it. On a tie the earlier one stays.
        if (hero.Opposes(*other) && other->IsAlive() && (!target || hero.GapTo(*other) < hero.GapTo(*target)))
            target = other;
    }
    const bool isInReach = target && hero.GapTo(*target) < hero.Who.Weapon->attackRange;
    // With nobody left to fight, the hero walks to the middle of the last chamber that is open for
    // it.
    const Vec2 goal = target ? target->Position : battle.Floor.Chambers[battle.LastOpenFor(hero)].Centre();
    // A zero heading makes the hero stand still while it can hit its target.
    const Vec2 heading = isInReach ? Vec2(0) : battle.Floor.Steer(hero.Position, goal);
    // One dictionary serves for "m", "pk" and "a". Its "n" of 0 picks the first perk, so "pk" must
    // go out before "n" is set to an ability below.
    const Dict message{{"x", hero.Position.x},
                       {"z", hero.Position.y},
                       {"h", heading.x},
                       {"v", heading.y},
                       {"s", 5},
                       {"e", target ? target->Id : -1},
                       {"n", 0}};
    match.Receive(hero, "m", message);
    if (!onlyFights) {
        match.Receive(hero, "pk", message);
        // Claims just what lies there.
        match.Receive(hero, "xp", Dict{{"v", hero.XpLying}});
    }

    // Hurt means below a third of full health: of 100, 33 counts (99 < 100) and 34 does not (102).
    const bool isHurt = hero.Health * 3 < hero.MaxHealth;
    // An ability is tried on every sixth tick at most, and only within reach or when hurt. Moving
    // goes on in every call.
    if (battle.Tick % 6 != 0 || !(isInReach || isHurt)) return;
    // Set works although the dictionary is const, because that guards the handle and not the
    // contents. Tick 60 gives the special; tick 66 gives 66 / 6 % 3 = 2, the third attack, and 72
    // the first again.
    message.Set("n", battle.Tick % 60 == 0 ? AbilityIndex::kSpecial
                                           : AbilityIndex::kFirstAttack + battle.Tick / 6 % 3);
    // The potion takes the place of the swing. A hurt hero that has none sends its swing anyway,
    // even with nobody in reach.
    if (isHurt && hero.Charges[AbilityIndex::kPotion].Held > 0) message.Set("n", AbilityIndex::kPotion);
    match.Receive(hero, "a", message);
}

TEST_F(BotMatchTest, ANewcomerWhoTriesMostlyWinsAndOneWhoIdlesDoesNot) {
    constexpr int kSeeds = 12;
    const auto countWins = [](bool tries) {
        int wins = 0;
        for (int seed = 1; seed <= kSeeds; ++seed) {
            MatchSimulation match(MapNamed("MossyCrypt"), {Newcomer()}, seed);
            Hero& hero = *match.FindHero("me");
            match.Greet(hero);
            match.Receive(hero, "ready", {});
            // The newcomer's messages go in before each tick. When it does not try, it is greeted
            // and ready but sends nothing more.
            for (; match.State() != MatchState::Finish; match.Tick(false)) {
                if (tries) PlayPlainly(match, hero);
            }
            wins += match.Winner() == hero.Team;
        }
        return wins;
    };
    // At least 7 wins of 12 for the one who tries, and at most 3 for the one who idles. The gap
    // between them leaves room for changes in balance.
    EXPECT_GT(countWins(true), kSeeds / 2);
    EXPECT_LT(countWins(false), kSeeds / 3);
}

TEST_F(BotMatchTest, TheBotsOfANewcomersTeamStayByItAndLeaveItAShareOfTheFights) {
    constexpr int kSeeds = 6;
    constexpr float kBeside = 6;
    constexpr double kLooksAroundSeconds = 30;
    int ownDamage = 0;
    int teamDamage = 0;
    int ticksBeside = 0;
    int ticksTogether = 0;
    for (int seed = 1; seed <= kSeeds; ++seed) {
        MatchSimulation match(MapNamed("MossyCrypt"), {Newcomer()}, seed);
        Hero& hero = *match.FindHero("me");
        match.Greet(hero);
        match.Receive(hero, "ready", {});
        for (; match.State() != MatchState::Finish; match.Tick(false)) {
            // A newcomer takes its time: it looks around the first room before it goes for the monsters.
            if (match.GetBattle().Now() > kLooksAroundSeconds) PlayPlainly(match, hero);
            for (const Hero& mate : match.GetBattle().Heroes) {
                // Time that either of the two spends invading does not count, as they are then
                // apart for a reason.
                if (&mate == &hero || mate.Team != hero.Team || mate.IsInvading() || hero.IsInvading())
                    continue;
                // Each mate counts for itself, so a tick with two mates near adds two to both
                // counters.
                ++ticksTogether;
                ticksBeside += distance(mate.Position, hero.Position) < kBeside;
            }
        }
        // The newcomer is among these heroes, so its own damage is part of the team's.
        for (const Hero& mate : match.GetBattle().Heroes) {
            if (mate.Team == hero.Team) teamDamage += mate.Scored.Damage;
        }
        ownDamage += hero.Scored.Damage;
    }
    EXPECT_GT(ticksBeside, ticksTogether * 3 / 4);
    // Three heroes share the fights, and the newcomer's swings are the quicker.
    EXPECT_GT(ownDamage, teamDamage / 3);
}

// The other team reaching its boss first must not end the match. Just two things may: the
// newcomer's team finishing, or the time running out.
TEST_F(BotMatchTest, ATournamentMatchEndsOnlyAtItsOwnTeamsBossOrItsClock) {
    constexpr int kSeeds = 4;
    constexpr double kDurationSeconds = 240;
    int rivalsFinishedFirst = 0;
    for (int seed = 1; seed <= kSeeds; ++seed) {
        MatchSimulation match(MapNamed("MossyCrypt"), {Newcomer()}, seed);
        // Set before the hero is greeted, so that the whole match runs under the tournament's
        // rules.
        match.PlayAsTournament({.DurationSeconds = kDurationSeconds});
        Hero& hero = *match.FindHero("me");
        match.Greet(hero);
        match.Receive(hero, "ready", {});
        std::string ending;
        for (int tick = 0; tick < kLongestMatchTicks && ending.empty(); ++tick) {
            // An idle newcomer's team falls behind, so that the rivals reach their boss first.
            for (const MatchMessage& message : match.Tick(false)) {
                // Catches both endings that are told apart below. If neither comes, the text stays
                // empty and the comparison with "tournamentComplete" fails.
                if (message.Type.starts_with("tournament")) ending = message.Type;
            }
        }
        const Battle& battle = match.GetBattle();
        // Counts the seeds in which the rivals were done and the newcomer's team was not.
        rivalsFinishedFirst += battle.Layers[1].IsFinished && !battle.Layers[0].IsFinished;
        if (ending == "tournamentTimesUp") {
            EXPECT_GE(battle.Now() - *battle.Tournament->StartedAt, kDurationSeconds) << "seed " << seed;
        } else {
            EXPECT_EQ(ending, "tournamentComplete") << "seed " << seed;
            EXPECT_TRUE(battle.Layers[0].IsFinished) << "seed " << seed;
            EXPECT_EQ(match.Winner(), 0) << "seed " << seed;
        }
    }
    // At least one seed must show that case, or the test would say nothing about a rival's finish.
    EXPECT_GT(rivalsFinishedFirst, 0);
}

/// A match that has just started, with one hero that the test steers.
class SteeredHeroTest : public GameTest {
protected:
    SteeredHeroTest() {
        match.Greet(hero);
        match.Receive(hero, "ready", {});
        while (match.State() != MatchState::Playing) match.Tick();
    }

    // The first argument is the position that the client claims, which need not be where the hero
    // is.
    void Move(Vec2 from, Vec2 heading) {
        match.Receive(hero, "m",
                      Dict{{"x", from.x}, {"z", from.y}, {"h", heading.x}, {"v", heading.y}, {"s", 5}});
    }

    // Claims the hero's true position and names no target, so the answer depends on the ability
    // alone.
    void Use(int abilityNdx) {
        match.Receive(hero, "a",
                      Dict{{"n", abilityNdx}, {"x", hero.Position.x}, {"z", hero.Position.y}, {"e", -1}});
    }

    /// Gives the codes of the hero's actions.
    std::vector<std::string> RunTicks(int count) {
        std::vector<std::string> codes;
        for (int tick = 0; tick < count; ++tick) {
            for (const MatchMessage& message : match.Tick()) {
                if (message.Type != "s") continue;
                // Reads the first entity of each state, which is taken to be the hero's.
                for (const Value& action : message.Payload["e"][0].AsDict().GetList("q")) {
                    codes.push_back(action["t"].AsString());
                }
            }
        }
        return codes;
    }

    MatchSimulation match{MapNamed("MossyCrypt"), {Newcomer()}, 1};
    // Refers into the match, so it must stay declared after it: members are initialised in the
    // order of their declaration.
    Hero& hero = *match.FindHero("me");
};

// A single "m" is sent, and the hero keeps its heading through all the ticks that follow.
TEST_F(SteeredHeroTest, SilenceMeansGoOnUntilAWall) {
    const Vec2 start = hero.Position + Vec2(0.3f, 0);
    Move(start, {1, 0});
    RunTicks(2);
    // Two ticks cover one unit, half a unit each. At that pace the 40 ticks below would add 20
    // more, so staying under 7 shows that something stopped the hero.
    EXPECT_NEAR(hero.Position.x, start.x + 1, 0.01);
    RunTicks(40);
    EXPECT_LT(hero.Position.x, 7);
    EXPECT_EQ(hero.Position.y, start.y);
}

TEST_F(SteeredHeroTest, AnImpossiblePositionIsPassedOverAtFirstAndThenCorrected) {
    const Vec2 start = hero.Position;
    Move(start + Vec2(0, 25), {});
    // The first false claim, 25 units away, draws no action at all in 20 ticks.
    EXPECT_THAT(RunTicks(20), ElementsAre());
    // Later claims draw one "s" each. The second lies at x = 9, past the limit of 7 in the test
    // above.
    for (const Vec2& impossible : {start + Vec2(0, 25), Vec2(9, start.y)}) {
        Move(impossible, {});
        EXPECT_THAT(RunTicks(20), ElementsAre("s"));
    }
    // A claim that is no finite number throws, where one that is merely impossible is corrected.
    EXPECT_THROW(Move({NAN, 0}, {}), ValueError);
    EXPECT_THROW(Move(start, {INFINITY, 0}), ValueError);
    // Exact equality: none of the claims may have moved the hero at all.
    EXPECT_EQ(hero.Position, start);
}

TEST_F(SteeredHeroTest, CooldownsAndChargesHold) {
    for (int swing = 0; swing < 5; ++swing) Use(AbilityIndex::kFirstAttack);
    // No ability has this index, so it must add nothing to the codes below.
    Use(99);
    // Five swings sent within one tick yield one attack. The ten ticks also give it time to end
    // before the special is tried.
    EXPECT_THAT(RunTicks(10), ElementsAre("a", "afe"));

    const Vec2 start = hero.Position;
    Use(AbilityIndex::kSpecial);
    Use(AbilityIndex::kSpecial);
    const std::vector<std::string> codes = RunTicks(4);
    // Of two specials sent together one takes effect, and it carries the hero more than one unit.
    EXPECT_EQ(std::ranges::count(codes, "afe"), 1);
    EXPECT_EQ(std::ranges::count(codes, "pu"), 0);
    EXPECT_GT(distance(hero.Position, start), 1);
}

TEST_F(SteeredHeroTest, SwingsAsFastAsTheAttackSpeedPerksAllowAreTakenAndFasterOnesAreNot) {
    const Asset<PerkSO> frenzy = Assets::Get<PerkSO>("Design/Perks/Frenzy");
    PerkVisualsController client;
    for (int rank = 0; rank < frenzy->maxAllowed; ++rank) {
        // The offer is put in by hand before each pick, because a pick must name a perk on offer.
        hero.Offer = {frenzy};
        match.Receive(hero, "pk", Dict{{"n", 0}});
        // The client's own reckoning gets the same ranks as the hero, since the test is whether
        // the two agree.
        client.AddPerk(frenzy);
    }
    const float cooldown = client.GetAutoCooldown(AbilityIndex::kFirstAttack,
                                                  hero.Abilities[AbilityIndex::kFirstAttack]->cooldown);
    // If the perks hardly changed the cooldown, the rest would prove nothing about them.
    ASSERT_LT(cooldown, hero.Abilities[AbilityIndex::kFirstAttack]->cooldown - 0.1f);

    // Swings at a fixed interval for four seconds, and gives how many were sent and how many the
    // match took.
    const auto countTaken = [&](float interval) {
        int sent = 0, taken = 0;
        for (float wait = 0, left = 4; left > 0; left -= Battle::kTickSeconds, wait -= Battle::kTickSeconds) {
            if (wait <= 0) {
                Use(AbilityIndex::kFirstAttack);
                ++sent;
                // Adds to the wait instead of replacing it, so that the overshoot of a tick is not
                // lost: -0.05 left and an interval of 0.3 give 0.25. The swings so keep their mean
                // pace, though they fall on whole ticks.
                wait += interval;
            }
            taken += static_cast<int>(std::ranges::count(RunTicks(1), "a"));
        }
        return std::pair(sent, taken);
    };
    const auto [sent, taken] = countTaken(cooldown);
    EXPECT_GT(sent, 12);
    EXPECT_EQ(taken, sent);
    // Lets the last swing's cooldown run out, so that the second count starts fresh.
    RunTicks(10);
    const auto [rushed, takenOfRushed] = countTaken(cooldown / 2);
    // At half the cooldown about every second swing should be taken. Three quarters leaves room
    // for rounding to ticks.
    EXPECT_LT(takenOfRushed, rushed * 3 / 4);
}

TEST_F(SteeredHeroTest, OnlyDroppedXpCountsAndOffersComeOneByOne) {
    // Nothing has been dropped yet, so the claim is worth nothing.
    match.Receive(hero, "xp", Dict{{"v", 5000}});
    EXPECT_EQ(hero.Xp, 0);

    int dropped = 0;
    // A death would interrupt the gathering of drops.
    hero.IsInvincible = true;
    // Its team mates fight beside it, so it goes to the monsters.
    for (int tick = 0; tick < kLongestMatchTicks && dropped < 120; ++tick) {
        // It only fights, so the experience stays unclaimed and no perk is picked before the steps
        // below.
        PlayPlainly(match, hero, true);
        for (const MatchMessage& message : match.Tick(false)) {
            if (message.Type == "xp" && message.To == &hero) dropped += message.Payload["xp"].AsInt();
        }
    }
    // Claiming all at once raises the hero several levels in one message, which is what should
    // leave more than one offer due.
    match.Receive(hero, "xp", Dict{{"v", dropped}});
    ASSERT_EQ(hero.Level, 3);
    // Runs one tick and keeps the messages of one type that are meant for this hero.
    const auto nextOfType = [&](const char* type) {
        std::vector<MatchMessage> messages = match.Tick(false);
        std::erase_if(messages, [&](const MatchMessage& message) {
            return message.Type != type || message.To != &hero;
        });
        return messages;
    };
    const std::vector<MatchMessage> offers = nextOfType("pk");
    ASSERT_EQ(offers.size(), 1u);

    // No such perk is on offer. The pick is passed over and the offer stands, so the next one can
    // still take its second perk.
    match.Receive(hero, "pk", Dict{{"n", 7}});
    match.Receive(hero, "pk", Dict{{"n", 1}});
    ASSERT_EQ(hero.PerksChosen.size(), 1u);
    EXPECT_EQ(offers[0].Payload["ps"][1], hero.PerksChosen[0]->Address());
    // The second offer comes only once the first is answered.
    EXPECT_EQ(nextOfType("pk").size(), 1u);
}

/// How a room message takes an integer outside the field's range.
enum class OutOfRange { ClosesTheConnection, IsPassedOver, MeansNone };

/// One number of one room message: the integers that it may take (one less than Least, and one more than
/// Most, are not taken) and what it does with others.
struct NumberInMessage {
    const char* Type;
    const char* Field;
    std::int64_t Least;
    std::int64_t Most;
    OutOfRange Beyond;
    // If set, a fraction is a fair value for the field, and the test skips it.
    bool TakesFractions;
    /// Readies the hero, and gives the honest message, which the hero's state shows.
    Dict (*Prepare)(Hero& hero);
};

/// What the messages below may change.
Dict StateOf(const Hero& hero) {
    // Holds numbers, not references into the hero, so a snapshot stays as it was while the hero
    // changes.
    return {{"xp", hero.Xp},
            {"lying", hero.XpLying},
            {"chosen", hero.PerksChosen.size()},
            {"offer", hero.Offer.size()},
            {"next", hero.NextAttackAt},
            {"charges", List{hero.Charges[0].Held, hero.Charges[1].Held}},
            {"heading", List{hero.Heading.x, hero.Heading.y}}};
}

Dict AttackMessage(const Hero& hero) {
    return {{"n", AbilityIndex::kFirstAttack}, {"x", hero.Position.x}, {"z", hero.Position.y}, {"e", -1}};
}

TEST_F(SteeredHeroTest, WhatIsNoNumberInAMessageClosesItsConnectionOrIsPassedOver) {
    constexpr int kMostInt = std::numeric_limits<int>::max();
    constexpr std::int64_t kWorld = 999'999;
    const NumberInMessage numbers[] = {
        {"xp", "v", 1, 50, OutOfRange::IsPassedOver, false,
         [](Hero& who) {
             // Fifty lie there, which makes 50 the most that may be claimed and 51 too many.
             who.XpLying = 50;
             return Dict{{"v", 10}};
         }},
        {"pk", "n", 0, 1, OutOfRange::IsPassedOver, false,
         [](Hero& who) {
             const Asset<PerkSO> frenzy = Assets::Get<PerkSO>("Design/Perks/Frenzy");
             // Two perks on offer make 0 and 1 the valid picks.
             who.Offer = {frenzy, frenzy};
             return Dict{{"n", 1}};
         }},
        {"a", "n", 0, std::ssize(hero.Abilities) - 1, OutOfRange::IsPassedOver, false,
         [](Hero& who) { return AttackMessage(who); }},
        {"a", "e", -1, kMostInt, OutOfRange::MeansNone, false, [](Hero& who) { return AttackMessage(who); }},
        {"m", "x", -kWorld, kWorld, OutOfRange::ClosesTheConnection, true,
         [](Hero& who) {
             // Heads somewhere, so that the honest message shows in the hero's heading.
             return Dict{{"x", who.Position.x}, {"z", who.Position.y}, {"h", 1}, {"v", 0}, {"s", 5}};
         }},
    };
    for (const NumberInMessage& number : numbers) {
        const Dict honest = number.Prepare(hero);
        const Value valid = honest[number.Field];
        // Each integer is beyond the range; what is no integer is a fraction, text or null.
        const std::pair<Value, bool> sent[] = {{number.Least - 1, true},
                                               {number.Most + 1, true},
                                               {std::int64_t{kMostInt} + 1, true},
                                               {std::int64_t{1} << 53, true},
                                               {valid.AsDouble() + 0.25, false},
                                               {valid.ToString(), false},
                                               {nullptr, false}};
        for (const auto& [value, isInteger] : sent) {
            if (!isInteger && value.IsNumber() && number.TakesFractions) continue;
            // Cloned because Set would otherwise change the honest message as well.
            const Dict message = honest.Clone();
            message.Set(number.Field, value);
            const Dict before = StateOf(hero);
            const std::string what =
                fmt::format("{} with {} = {}", number.Type, number.Field, value.ToString());
            // What is no integer throws for each field, whereas an integer out of range throws
            // only where the row says so.
            if (!isInteger || number.Beyond == OutOfRange::ClosesTheConnection) {
                EXPECT_THROW(match.Receive(hero, number.Type, message), ValueError) << what;
            } else {
                EXPECT_NO_THROW(match.Receive(hero, number.Type, message)) << what;
            }
            if (number.Beyond != OutOfRange::MeansNone || !isInteger) {
                EXPECT_EQ(StateOf(hero), before) << what;
            } else {
                // It is taken as an ability at no target, whose next swing is due after this.
                EXPECT_NE(StateOf(hero)["next"], before["next"]) << what;
                // Waits out the cooldown, or the next message would be refused for that and not
                // for its number.
                RunTicks(60);
            }
        }
        // The honest message goes last, since it uses up what Prepare laid out. It must change
        // something, or the unchanged states above would prove nothing.
        const Dict before = StateOf(hero);
        match.Receive(hero, number.Type, honest);
        EXPECT_NE(StateOf(hero), before) << number.Type << " did nothing when it was honest";
        RunTicks(60);
    }
}

}  // namespace
}  // namespace vm
