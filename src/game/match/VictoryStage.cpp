/*
 * Poses both teams on the victory points once a match is over. Show takes over the teams, lines
 * each up, sets the animations, moves the emotes and then raises OnShowVictory. It keeps the
 * trimmed teams for the later emote transitions, which find no players and move nothing before
 * Show has run.
 */
#include "game/match/VictoryStage.h"

#include "engine/animation/Animator.h"
#include "engine/render/Renderable.h"
#include "engine/ui/Label.h"
#include "game/combat/presentation/PlayerPawn.h"
#include "game/foundation/util/GameUtils.h"
#include "game/progression/EmoteSpawnController.h"

namespace vm {
namespace {

void StandOn(const PlayerPawn& player, const Ref<GameObject>& point) {
    point->SetActive(true);
    for (const Ref<Label>& sign : point->GetComponentsInChildren<Label>(Search::IncludeInactive)) {
        sign->SetPlainText(player.playerName);
    }
    // Keep::Local carries the old local offset over to the new parent, so the world position and
    // rotation are set after the change; set before it, they would shift.
    player.GetObject()->SetParent(point, Keep::Local);
    player.GetObject()->SetPosition(point->Position());
    player.GetObject()->SetRotation(point->Rotation());
}

/// Also of one who was dead, or in the other layer.
void RevealBody(const PlayerPawn& player) {
    for (const auto& renderer : player.GetComponentsInChildren<Renderable>(Search::IncludeInactive)) {
        if (!GameUtils::IsRendererOnCharacterLayer(renderer)) continue;
        renderer->SetEnabled(true);
        renderer->GetObject()->SetActive(true);
        renderer->GetObject()->Layer = CharacterLayers::kVictory;
    }
}

/// Leaves in the team those who got a place.
void LineUp(VictoryStage::Team& team, const VictoryStage::Points& points) {
    // Hides the whole row; StandOn brings back the points in use, so a spare one shows no sign.
    for (const Ref<GameObject>& point : points) {
        if (point) point->SetActive(false);
    }
    // With 3 players and 2 points the third is dropped and left untouched. An empty entry in the
    // points still counts as a place: its player is shown without being moved.
    team.resize(std::min(team.size(), points.size()));
    for (size_t index = 0; index < team.size(); ++index) {
        PlayerPawn& player = *team[index];
        // The pawn is disabled before its object is switched on, so a dead player's body can
        // appear without the pawn becoming active.
        player.SetEnabled(false);
        player.GetObject()->SetActive(true);
        if (points[index]) StandOn(player, points[index]);
        RevealBody(player);
        player.DisableAllFX();
        if (player.targetingCircle) player.targetingCircle->SetActive(false);
        if (const auto own = player.GetComponent<Animator>()) own->SetTrigger("PortalIn");
    }
}

}  // namespace

VM_DESCRIBE(VictoryStage, PCGBehaviour) {
    VM_FIELDS(victorySpawns, victorySpawnsEnemies, victoryCamera, VictoryEmoteAttachPoints,
              VictoryStatsEmoteAttachPoints, OnShowVictory, OnShowVictoryStats);
    VM_ACTIONS(TransitionToVictory, TransitionToVictoryStats, TransitionToVictoryEmoteLocations,
               TransitionToVictoryStatsEmoteLocations);
}

void VictoryStage::Show(Team ownTeam, Team otherTeam, Outcome outcome) {
    victoryPlayerTeam = std::move(ownTeam);
    victoryEnemyTeam = std::move(otherTeam);
    if (victoryCamera) victoryCamera->SetActive(true);
    LineUp(victoryEnemyTeam, victorySpawnsEnemies);
    LineUp(victoryPlayerTeam, victorySpawns);
    // A tie is a defeat for nobody: this team gets "Defeat" only if the local team won, the local
    // team only if it lost.
    for (const Ref<PlayerPawn>& player : victoryEnemyTeam) {
        if (!player->animator) continue;
        player->animator->SetBool(outcome == Outcome::Won ? "Defeat" : "Victory", true);
    }
    for (const Ref<PlayerPawn>& player : victoryPlayerTeam) {
        if (!player->animator) continue;
        outcome == Outcome::Lost ? player->animator->SetBool("Defeat", true)
                                 : player->animator->SetTrigger("Victory");
    }
    TransitionToVictoryEmoteLocations();
    TransitionToVictory();
}

void VictoryStage::TransitionEmoteLocations(const Points& points) const {
    // With 2 enemies left after LineUp, the local players begin at the third point. Local players
    // who are gone are left out and the rest move up, while an enemy who is gone keeps the index.
    Team players = victoryEnemyTeam;
    std::ranges::copy_if(victoryPlayerTeam, std::back_inserter(players),
                         [](const Ref<PlayerPawn>& player) { return static_cast<bool>(player); });
    for (size_t index = 0; index < std::min(players.size(), points.size()); ++index) {
        if (!players[index]) continue;
        if (const auto emotes =
                players[index]->GetComponentInChildren<EmoteSpawnController>(Search::IncludeInactive)) {
            emotes->SetOverrideTransform(points[index]);
        }
    }
}

}  // namespace vm
