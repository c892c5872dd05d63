// How a battle is told to clients, and how the numbers that they send are read. Positions in entity entries
// and in positional arguments are hundredths; in named arguments, and in what clients send, they are plain.
#pragma once

#include "local/match/Battle.h"

namespace vm {

class ForecastEffect;

namespace Wire {

/// The animation and the effect of an ability's decisive moment.
constexpr std::string_view kExecute = "ae";
/// Its effect alone. A client swallows one for each lunge and leap that it has predicted.
constexpr std::string_view kExecuteFx = "afe";

/// What one blow did. Healing is a negative amount.
struct Hit {
    int Amount = 0;
    bool IsKill = false;
    bool IsCrit = false;
};

// Actions, which wait in a fighter's queue for the next state.
void ShowCast(const Cast& cast, float seconds);
void ShowExecute(const Cast& cast, std::string_view code);
void ShowPoint(const Cast& cast, Vec2 point);
void ShowLine(const Cast& cast, Vec2 from, Vec2 to);
void ShowForecast(const Fighter& caster, int id, const ForecastEffect& effect,
                  const std::vector<Cast>& spots);
/// Also announces it. A shot without a template stays unseen.
void ShowShot(Battle& battle, Shot& shot, const std::string& templateAddress);
void ShowHit(const Cast& cast, const Fighter& target, const Hit& hit);
void ShowBlock(const Fighter& blocker, const Fighter& dealer);
void ShowStatusAdded(const Fighter& holder, const HeldStatus& status);
void ShowStatusTick(const Fighter& holder, const HeldStatus& status);
void ShowStatusEnded(const Fighter& holder, const HeldStatus& status);
void ShowPush(const Hero& hero, Vec2 push);
void ShowSync(const Hero& hero, int tick);
void ShowDeath(const Hero& hero, const Hero* killer, const Fighter& dealer);
void ShowRespawn(const Hero& hero, float lockSeconds);
void ShowCrossing(const Hero& hero, float lockSeconds);

Dict SpawnData(const Battle& battle, const Monster& monster);
Dict SpawnData(const Trap& trap);
MatchMessage PerkOffer(const Hero& hero);
MatchMessage Pickups(const Hero& hero, const std::vector<Hero::Pickup>& pickups, bool forInvaders);
/// All that a client needs which has just loaded, from the players on.
std::vector<MatchMessage> World(const Battle& battle, const Hero& hero);
/// The payload of "s".
Dict State(const Battle& battle);
/// The same without the impacts, which a client cannot play on pawns that it is still loading.
Dict WithoutImpacts(const Dict& state);
/// The payload of "complete". The winner of a tie is -1.
Dict Result(const Battle& battle, int winner, double seconds);

// A client's message that does not hold a number where one belongs throws ValueError, which closes that
// client's connection as malformed.
/// A position, a heading or a speed, which must be finite and within the world.
float ReadNumber(const Dict& message, std::string_view key);
/// An index, an id or an amount, which must be an integer. None when it is outside `least` to `most`, as the
/// index of a late tap may be.
std::optional<int> ReadWhole(const Dict& message, std::string_view key, int least, int most);

}  // namespace Wire
}  // namespace vm
