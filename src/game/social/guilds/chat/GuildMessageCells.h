// The cells of the guild chat, one for each kind of message of the chat room. A cell never reads the room: it
// is given its message's payload once, and rebuilds its texts from it when the screen refreshes it, so that
// names follow the guild document. The kinds only choose which of their callback lists to invoke.
#pragma once

#include "core/Time.h"
#include "engine/scene/BetterEvent.h"
#include "game/foundation/PCGBehaviour.h"

namespace vm {

class DisplayableRewardUIController;
class Image;
class Label;
class RectTransform;

/// What every cell holds of its message: its key, kind and time, and the screen's tap.
class GuildBaseMessageCellUIController : public PCGBehaviour {
public:
    using TapCallback = Callback<void(GuildBaseMessageCellUIController&)>;

    /// The template's height, taken at the first initialization.
    float defaultHeight = -1;
    float messageSpacing = 0;
    std::string MessageID, MessageType;
    std::int64_t TimeStampEpochTime = 0;

    /// Animated, the cell grows in from nothing.
    virtual void Initialize(const std::string& id, const std::string& type, const Dict& payload,
                            std::int64_t epochSeconds, DateTime serverNow, bool animate, float spacing,
                            TapCallback onTapped);
    virtual void UpdateData(DateTime serverNow) {}
    virtual std::string GetPlayerID() const { return ""; }
    virtual std::string GetFallbackPlayerName() const { return ""; }
    virtual float GetHeight() { return 0; }
    virtual void OnTapped();
    void ResetHeight();
    /// The cell and its spacing take no room.
    void CollapseHeight();

protected:
    void SetHeight(float height);

private:
    Routine GrowIn();

    TapCallback onTappedAction;
};

/// A member's season pass earned the guild a reward, which each other member who was in the guild then may
/// collect once, up to the season's maximum.
class GuildBattlePassRewardCellUIController : public GuildBaseMessageCellUIController {
public:
    std::vector<Ref<Label>> NameTexts, TimeStampTexts;
    std::vector<Ref<Image>> HeroImages, BackgroundImages;
    Ref<DisplayableRewardUIController> RewardDisplay;
    Ref<RectTransform> ContentRect;
    float MinimumValidHeight = 60;
    BetterEvent OnExpired, OnValid, OnMyReward, OnCollected, OnNotAllowCollect, OnMaxCollected,
        OnAllowCollect, OnProcessing, OnProcessingComplete, OnShouldShowBattlePassUpsell;

    void Initialize(const std::string& id, const std::string& type, const Dict& payload,
                    std::int64_t epochSeconds, DateTime serverNow, bool animate, float spacing,
                    TapCallback onTapped) override;
    void UpdateData(DateTime serverNow) override;
    float GetHeight() override;
    /// Premium owners have nothing to be offered.
    void OnTapped() override;
    void OnCollect();

private:
    void Build(DateTime serverNow);
    void ShowStateOfReward();

    std::string memberUid, fallbackName, seasonId;
};

}  // namespace vm
