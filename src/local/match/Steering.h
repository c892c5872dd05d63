// A client moves its own hero, and the server follows for as long as that is plausible. Between messages the
// hero goes on as it was last told. Only a jump, a push or a sync ever moves it against its player's will.
#pragma once

#include "local/match/Battle.h"

/// The heroes that clients steer.
namespace vm::Steering {

// The two messages, as they came. What is malformed throws; what is impossible is not done.
void OnMove(Battle& battle, Hero& hero, const Dict& message);
void OnAbility(Battle& battle, Hero& hero, const Dict& message);
/// One tick of going on.
void Advance(Battle& battle, Hero& hero);

/// Puts a hero somewhere else, where it must stand for a moment. The caller tells the clients.
void Place(const Battle& battle, Hero& hero, Vec2 position, float lockSeconds);
/// Has the client play a push that the server has already made.
void Push(Hero& hero, Vec2 push);
/// Expects a hero's client to move so much further by itself.
void Allow(Fighter& fighter, float distance);

}  // namespace vm::Steering
