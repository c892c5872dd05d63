/*
 * Moves pawns as queued actions tell: jumps, pushes, position syncs, teleports, deaths, respawns
 * and passages between rooms. Several handlers make a single call on the pawn, but a passage can
 * be spread over timers: Portal packs the arguments into a Trip, raises isPortaling and leaves the
 * placing to an arrival function, which lowers the flag. Respawn reads that flag to stay out of a
 * passage under way.
 */
#include "game/combat/presentation/ActionPlayback.h"

#include "engine/animation/Animator.h"
#include "game/foundation/GameOperationsDirector.h"
#include "game/match/MatchController.h"
#include "game/match/ui/HPBarUIController.h"
#include "game/match/ui/MatchUIController.h"

namespace vm::ActionPlayback {
namespace {

void Jump(DynamicPawn& pawn, const ActionArguments& args) {
    // Only the duration comes from the action; height and curve are the pawn's own.
    pawn.StartJump(args.Float("t"), pawn.JumpHeight, pawn.JumpCurve);
}

void Push(DynamicPawn& pawn, const ActionArguments& args) {
    pawn.Push(args.Float("h"), args.Float("v"));
}

void Sync(DynamicPawn& pawn, const ActionArguments& args) {
    pawn.SyncPosition(args.Float("x"), args.Float("z"), args.Float("h"), args.Float("v"), args.Int("t"));
}

void Teleport(DynamicPawn& pawn, const ActionArguments& args) {
    const Quat facing = pawn.GetObject()->Rotation();
    // Both the action's point and targetPosition get a flash, but the pawn moves to
    // targetPosition, which must therefore be set before this action plays.
    for (const Vec3& end : {args.Point("x", "z"), pawn.targetPosition}) {
        GameOperationsDirector::inst->SpawnFlashFx(pawn.teleportFX, end, facing, kWhite, pawn.room);
    }
    pawn.GetObject()->SetPosition(pawn.targetPosition);
}

void ShowDeathPanel(MatchUIController& hud, const ActionArguments& args) {
    const bool wasMonster = args.Bool("e");
    // Without "n" the other details are not read, and the panel gets fixed texts and numbers.
    if (!args.Entry.Data.Contains("n")) return hud.HandleDeath(wasMonster, "Unknown", "Sword_Neutral", 1, 1);
    hud.HandleDeath(wasMonster, args.String("n"), args.String("w"), args.Int("l"), args.Int("wl"));
}

void PlayerDeath(DynamicPawn& pawn, const ActionArguments& args) {
    Log::Debug("Portal: Death");
    // Clears the movement flags so that the pawn does not go on walking after its death.
    pawn.animator->SetBool("isWalking", false);
    pawn.animator->SetBool("isSprinting", false);
    pawn.JumpToPosition(args.Float("x"), args.Float("z"), args.Float("h"), args.Float("v"), args.Float("m"));
    if (pawn.IsLocalPlayer() && DynamicPawn::Hud()) ShowDeathPanel(*DynamicPawn::Hud(), args);
}

void StartDeath(DynamicPawn& pawn, const ActionArguments&) {
    pawn.handleDeath();
}

/// Where a pawn comes back into play, facing up the dungeon.
struct Arrival {
    // Reads the arguments at once, since a Trip may keep its Arrival until a timer fires.
    explicit Arrival(const ActionArguments& args)
        : Point(args.Point("x", "z")), MoveLockTime(args.Float("m")) {}

    Vec3 Point;
    float MoveLockTime;

    // The fixed 0 and 1 stand where PlayerDeath passes "h" and "v", so the facing does not depend
    // on the action.
    void Place(DynamicPawn& pawn) const { pawn.JumpToPosition(Point.x, Point.z, 0, 1, MoveLockTime); }
};

void ReviveBars(const DynamicPawn& pawn) {
    pawn.ForEachBar([](auto& bar) { bar.OnRespawn(); });
}

void Respawn(DynamicPawn& pawn, const ActionArguments& args) {
    Log::Debug("Portal: Respawn");
    if (pawn.IsLocalPlayer() && DynamicPawn::Hud()) DynamicPawn::Hud()->HandleRespawn();
    pawn.ResetDeath();
    // The HUD and the death state are reset even in mid-portal. Bars and position wait, because
    // placing the pawn now would move it before its passage ends.
    if (pawn.isPortaling) return;  // The portal's arrival does the rest.
    ReviveBars(pawn);
    Arrival(args).Place(pawn);
}

/// A passage to another layer: through a portal, at the end of an invasion, or home after a death.
struct Trip {
    // The timer callbacks copy the whole trip, so it must not hold anything that points into the
    // action.
    Ref<DynamicPawn> Pawn;
    int Room;
    bool IsAfterDeath;
    Arrival Destination;
};

/// While the HUD covers the screen.
void ArriveAsLocalPlayer(const Trip& trip) {
    if (!MatchController::inst) return;
    DynamicPawn& pawn = *trip.Pawn;
    // A hard sync taken here replaces the trip's destination, so the pawn is not placed a second
    // time.
    if (!pawn.TakeHardSyncDuringPortal()) trip.Destination.Place(pawn);
    pawn.isPortaling = false;
    if (trip.IsAfterDeath) ReviveBars(pawn);
    pawn.room = trip.Room;
}

void TravelAsLocalPlayer(const Trip& trip) {
    const DynamicPawn& pawn = *trip.Pawn;
    // The timers below all count from now. With a start time of 0.5 and a covering time of 1.25,
    // the room switch begins at 0.5 and is told that 0.75 remains until the pawn is moved.
    const float timeToCover = pawn.portalUICoveringTime - pawn.portalUIStartTime;
    // The match may be torn down for a reconnect before the portal covers the screen.
    pawn.After(pawn.portalUIStartTime, Unowned([timeToCover] {
                   if (MatchController::inst) MatchController::inst->HandleRoomSwitch(timeToCover);
               }));
    pawn.After(pawn.portalUICoveringTime, Unowned([trip] { ArriveAsLocalPlayer(trip); }));
    pawn.After(pawn.portalUIEndTime, Unowned([trip] { trip.Pawn->TriggerMotion("PortalIn"); }));
}

// Reads pawn.room, so the caller must have set the new room already: a home room means that the
// invader came in, another that it left.
void AnnounceInvader(const DynamicPawn& pawn) {
    const Ref<MatchUIController> hud = DynamicPawn::Hud();
    if (!hud || pawn.IsOnPlayersTeam()) return;
    if (MatchController::inst->IsHomeRoom(pawn.room)) {
        hud->HandleInvaderEntering();
    } else {
        hud->HandleInvaderLeaving();
    }
}

// Does in one step what the local player's passage spreads over two timers. The room is set before
// AnnounceInvader reads it.
void ArriveAsOther(const Trip& trip) {
    if (!MatchController::inst) return;
    DynamicPawn& pawn = *trip.Pawn;
    trip.Destination.Place(pawn);
    pawn.isPortaling = false;
    pawn.room = trip.Room;
    pawn.SetInSameRoom(pawn.IsInPlayersRoom());
    pawn.TriggerMotion("PortalIn");
    AnnounceInvader(pawn);
    if (trip.IsAfterDeath) ReviveBars(pawn);
}

void Portal(DynamicPawn& pawn, const ActionArguments& args) {
    const Trip trip{&pawn, args.Int("l"), args.Bool("s"), Arrival(args)};
    const bool isThroughPortal = args.Bool("p");
    // A death outranks the portal: with both "s" and "p" set, the motion is "PortalOutDeath".
    pawn.TriggerMotion(trip.IsAfterDeath ? "PortalOutDeath"
                       : isThroughPortal ? "PortalOutPortal"
                                         : "PortalOut");
    // Must come before the branches, since ArriveAsOther may run at once and clear it.
    pawn.isPortaling = true;

    if (pawn.IsLocalPlayer()) {
        TravelAsLocalPlayer(trip);
    } else if (trip.IsAfterDeath) {
        // After a death there is no delay, so the motions out and in are triggered within the same
        // call.
        ArriveAsOther(trip);
    } else {
        pawn.After(pawn.portalUIEndTime, Unowned([trip] { ArriveAsOther(trip); }));
    }
}

constexpr Handler kHandlers[] = {
    {"j", Jump},
    {"pu", Push},
    {"s", Sync},
    {"t", Teleport},
    // Leaving play, and coming back.
    {"d", PlayerDeath},
    {"ex", StartDeath},
    {"r", Respawn},
    {"pl", Portal},
};

}  // namespace

std::span<const Handler> MovementHandlers() {
    return kHandlers;
}

}  // namespace vm::ActionPlayback
