// The weekly tournament's tile at the head of the events tab: the running tournament, the last one until its
// reward is collected, or the time until the next.
#pragma once

#include "engine/render/Sprite.h"
#include "game/foundation/PCGBehaviour.h"

namespace vm {

class Image;
class Label;
class TournamentTierSO;
class UIEventAsset;

class TournamentEventEntryUIController : public PCGBehaviour {
public:
    Ref<Label> tournamentTierLabel;
    Ref<Image> tournamentTierIcon, tournamentKeyArtImage;
    Asset<Sprite> defaultKeyArtSprite;
    std::vector<Ref<Image>> rewardIcons;
    Ref<Label> currentDayLabel, nextTournamentTimeRemainingLabel, dayTimeRemainingLabel, totalPointsLabel,
        currentRankLabel, previousTotalPointsLabel, previousRankLabel;
    BetterEvent onHasPlayedDaily, onHasNotPlayedDaily, onTournamentNotYetEntered, onTournamentEntered,
        onShowPrevious, onShowCurrent, onShowNoTournamentActive, onWithinProcessingWindow, onRewardToCollect,
        onRewardCollected;
    Asset<UIEventAsset> eventShowPreviousLeaderboard, eventShowCurrentLeaderboard;

    void ShowLeaderboard();
    void CollectReward();

private:
    void OnEnable() override;
    void Update() override;
    void RebuildTournamentState();
    void ShowTier(const Asset<TournamentTierSO>& tier, const Asset<Sprite>& keyArt);
    void ShowRewardIcons();

    bool showingCurrentTournament = true;
    bool refreshPromptShown = false;
    bool inProcessingState = false;
    int lastMinute = -1;
    int lastDay = -1;
    /// What the tile shows stays loaded until it is replaced.
    AssetHandle<const Sprite> tierIcon, rewardIcon;
};

}  // namespace vm
