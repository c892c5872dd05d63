// Opens the player popover over a scrolling list: the tapped row first scrolls into the list's safe area,
// then the popover opens at its height, and a scroll by hand closes it again.
#pragma once

#include "game/foundation/PCGBehaviour.h"

namespace vm {

class PlayerPresenceData;
class PlayerSocialPopoverUIController;
class RectTransform;
class ScrollView;

/// Places the popover beside a tapped row.
class PlayerSocialPopoverPresenterUIController : public PCGBehaviour {
public:
    Ref<ScrollView> playerListScrollView;
    /// Where a tapped row must lie; the whole list by default.
    Ref<RectTransform> playerListScrollSafeArea;
    Ref<PlayerSocialPopoverUIController> playerPopoverUIController;
    /// What moves to the row's height; nothing moves without it.
    Ref<GameObject> popoverCard;

    void ShowPlayerPopover(const Ref<RectTransform>& row, const PlayerPresenceData* card,
                           Action onNavigation);
    /// Only for a player of another guild: nothing else could be offered.
    void ShowPlayerPopoverForLimitedAction(const Ref<RectTransform>& row, const std::string& playerName,
                                           const std::string& playerId, const std::string& guildId,
                                           Action onNavigation);
    /// A leaderboard row's tap: the limited popover at that row.
    Callback<void(std::string name, std::string id, std::string guildId)> LimitedActionAt(
        Ref<RectTransform> row, Action onNavigation);
    void ForceHidePopup();
    bool IsShowing() const;

private:
    void OnEnable() override;
    void OnDisable() override;

    /// Scrolls the row into view, then initializes and shows the popover beside it.
    void Present(const Ref<RectTransform>& row, Action initialize);
    void PlaceBeside(const Ref<RectTransform>& row) const;
    void HandleScrollChanged();
    float ContentUnits(float worldDistance) const;
    float Scrolled() const;
    void ScrollTo(float scrolled, float seconds) const;

    float prevScrollY = 0;
    double scrollCheckTime = 0;
};

}  // namespace vm
