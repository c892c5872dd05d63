// The cells of the guild chat feed, one kind for each kind of message. The feed hands a cell its message's
// payload once and refreshes it every minute, so that names, ranks and times follow the guild. What a player
// wrote is shown as plain text, never as markup.
#pragma once

#include "core/Routine.h"
#include "core/Time.h"
#include "engine/scene/BetterEvent.h"
#include "game/foundation/PCGBehaviour.h"

namespace vm {

class BattlePassManager;
class DisplayableRewardUIController;
class Image;
class Label;
class ProgressBar;
class RectTransform;
class LoadedWeapon;
struct GuildWeaponRequestData;
class EventData;
class WeaponSO;

/// What every cell knows of its message, and the tap that the feed gives it.
class GuildBaseMessageCellUIController : public PCGBehaviour {
public:
    using TapCallback = Callback<void(Ref<GuildBaseMessageCellUIController>)>;

    Callback<void(Ref<GuildBaseMessageCellUIController>)> onTappedAction;
    float defaultHeight = -1;
    float messageSpacing = 0;
    std::string MessageID;
    std::string MessageType;
    std::int64_t TimeStampEpochTime = 0;

    /// A new message slides in when `animate` is set.
    virtual void Initialize(const std::string& id, const std::string& type, const Dict& payload,
                            std::int64_t epochSeconds, DateTime serverTime, bool animate, float spacing,
                            TapCallback onTapped);
    virtual void UpdateData(DateTime serverTime) {}
    /// The player whom a tap may report; empty for a message that cannot be reported.
    virtual std::string GetPlayerID() const { return ""; }
    virtual std::string GetFallbackPlayerName() const { return ""; }
    virtual float GetHeight() { return 0; }
    /// Sizes a cell whose height follows its text to it. It needs the width that the feed gives the cell,
    /// so the feed calls it again once a new cell has been laid out.
    virtual void FitHeight() {}
    virtual void OnTapped();
    void ResetHeight();
    void CollapseHeight();
    /// The cell's layout rectangle.
    RectTransform& GetRectTransform() const;

protected:
    /// The message's time as "5 minutes ago".
    static std::string TimeAgo(std::int64_t epochSeconds, DateTime serverTime);
    static bool IsLargeText();
    void SetOwnHeight(float height);
};

/// A line that a member wrote.
class GuildChatCellUIController : public GuildBaseMessageCellUIController {
public:
    std::vector<Ref<Label>> NameText, GuildRankText, MessageText, TimeStampText;
    std::vector<Ref<RectTransform>> MessageRectTransform;
    BetterEvent OnYour, OnOther, OnLeader, OnCoLeader, OnOfficer, OnMember, OnExMember;
    float DefaultHeaderHeight = 40, LargeHeaderHeight = 46, MessagePerLineSpacingHeight = 6,
          FooterHeight = 30;
    int DefaultPlayerNameTextSize = 19, LargePlayerNameTextSize = 25, DefaultRankTextSize = 16,
        LargeRankTextSize = 22, DefaultMessageTextSize = 18, LargeMessageTextSize = 24;

    void Initialize(const std::string& id, const std::string& type, const Dict& payload,
                    std::int64_t epochSeconds, DateTime serverTime, bool animate, float spacing,
                    TapCallback onTapped) override;
    void UpdateData(DateTime serverTime) override;
    std::string GetPlayerID() const override { return uid; }
    std::string GetFallbackPlayerName() const override { return fallbackName; }
    float GetHeight() override;
    void FitHeight() override;

private:
    void setupWithData(const std::string& name, const std::string& rank, const std::string& timeAgo);
    float MessageHeight();

    std::string uid, fallbackName, message, filteredMessage;
    DateTime timeStampDateTime;
};

/// An emote that a member sent.
class GuildEmoteCellUIController : public GuildBaseMessageCellUIController {
public:
    std::vector<Ref<Label>> NameText, TimeStampText;
    std::vector<Ref<Image>> EmoteImage;
    BetterEvent OnYour, OnOther;
    int DefaultPlayerNameTextSize = 17, LargePlayerNameTextSize = 23;

    void Initialize(const std::string& id, const std::string& type, const Dict& payload,
                    std::int64_t epochSeconds, DateTime serverTime, bool animate, float spacing,
                    TapCallback onTapped) override;
    void UpdateData(DateTime serverTime) override;

private:
    void Build(DateTime serverTime);

    std::string uid, fallbackName, emoteId;
};

/// A notice of who joined, left, was kicked, promoted or demoted, or let in.
class GuildNotificationCellUIController : public GuildBaseMessageCellUIController {
public:
    std::vector<Ref<Label>> MessageText, TimeStampText;
    std::vector<Ref<RectTransform>> MessageRectTransform;
    BetterEvent OnJoined, OnLeft, OnKicked, OnPromoted, OnDemoted, OnJoinRequestResponseAccept,
        OnJoinRequestResponseReject, OnInviteResponse;
    float DefaultHeaderHeight = 10, LargeHeaderHeight = 16, MessagePerLineSpacingHeight = 6,
          FooterHeight = 30;
    int DefaultMessageTextSize = 18, LargeMessageTextSize = 24;

    /// The notice's text for a payload of a type; empty for a type that has none.
    static std::string LocalizeMessage(const Dict& payload, const std::string& type);

    void Initialize(const std::string& id, const std::string& type, const Dict& payload,
                    std::int64_t epochSeconds, DateTime serverTime, bool animate, float spacing,
                    TapCallback onTapped) override;
    void UpdateData(DateTime serverTime) override;
    float GetHeight() override;
    void FitHeight() override;

private:
    void Build(DateTime serverTime);
    float MessageHeight();

    Dict payload;
};

/// Someone asks to join; officers answer here.
class GuildJoinRequestCellUIController : public GuildBaseMessageCellUIController {
public:
    std::vector<Ref<Label>> RequesterNameText, GuildNameText, TimeStampText, LevelText, TrophiesText;
    BetterEvent OnFullGuild, OnAllowResponse, OnNotAllowedReponse, OnProcessing, OnAcceptSuccess,
        OnAcceptFailure, OnRejectSuccess, OnRejectFailure;

    void Initialize(const std::string& id, const std::string& type, const Dict& payload,
                    std::int64_t epochSeconds, DateTime serverTime, bool animate, float spacing,
                    TapCallback onTapped) override;
    void UpdateData(DateTime serverTime) override;
    void OnAccept();
    void OnReject();

private:
    void Build(DateTime serverTime);
    void Respond(bool accept);

    std::string uid, fallbackName;
    int level = 0, trophies = 0;
};

/// A member's season pass earned the guild a reward, which each other member who was in the guild then may
/// collect once, up to the season's maximum, while the season lasts.
class GuildBattlePassRewardCellUIController : public GuildBaseMessageCellUIController {
public:
    std::vector<Ref<Label>> PlayerNameText, TimeStampText;
    /// The current season's key art.
    std::vector<Ref<Image>> HeroImages, BackgroundImages;
    /// The guild reward's icon and quantity.
    Ref<DisplayableRewardUIController> RewardDisplay;
    /// The laid-out content whose height the cell takes.
    Ref<RectTransform> ContentRect;
    float MinimumValidHeight = 60;
    BetterEvent OnExpired, OnValid, OnMyReward, OnAllowCollect, OnNotAllowCollect, OnMaxCollected,
        OnCollected, OnProcessing, OnProcessingComplete, OnShouldShowBattlePassUpsell;

    void Initialize(const std::string& id, const std::string& type, const Dict& payload,
                    std::int64_t epochSeconds, DateTime serverTime, bool animate, float spacing,
                    TapCallback onTapped) override;
    void UpdateData(DateTime serverTime) override;
    float GetHeight() override;
    void FitHeight() override;
    /// Offers the premium pass to a player without it; never a report.
    void OnTapped() override;
    void OnCollect();

private:
    void Build(DateTime serverTime);
    void ShowReward(const BattlePassManager& pass);
    void ShowCollectState(const BattlePassManager& pass);

    std::string uid, fallbackName, seasonId;
};

/// Cards tapped for one request that the guild document does not show yet. It holds its own message key and
/// weapon, so that it ends as it began when its cell is hidden or shows another message meanwhile.
struct GuildDonationBatch {
    std::string MessageId;
    Asset<WeaponSO> Weapon;
    /// Tapped and not yet sent.
    int Count = 0;
    /// Sent and not yet answered.
    int Sending = 0;
};

/// A member's request for weapon cards, how far it has come, and the button that gives one card a tap. Taps
/// less than a moment apart go to the backend as one donation.
class GuildWeaponRequestCellUIController : public GuildBaseMessageCellUIController {
public:
    static constexpr float kPredictionRebuildSeconds = 1;
    static constexpr float kDonationBatchSeconds = 1.25f;

    std::vector<Ref<Label>> PlayerNameText, TimeStampText;
    Ref<Image> WeaponIconImage;
    Ref<GameObject> GuildDonationRewardParentTransform;
    Ref<Label> CurrentCardsText, CardsToNextText, CardsReceivedText, TotalRequestedCardsText;
    Ref<ProgressBar> CardsReceivedProgressBar;
    BetterEvent OnDataInitialized, OnDataNotInitialized, OnCanDonate, OnCanNotDonate, OnMaxedCard,
        OnNotMaxedCard;

    void Initialize(const std::string& id, const std::string& type, const Dict& payload,
                    std::int64_t epochSeconds, DateTime serverTime, bool animate, float spacing,
                    TapCallback onTapped) override;
    void UpdateData(DateTime serverTime) override;
    /// One card. The template keeps the button unavailable while the cell cannot donate.
    void OnDonate();
    void ShowDonationReward();

protected:
    /// The requester's open request that this message shows; none once it is gone or replaced.
    const GuildWeaponRequestData* Request() const;
    /// True once the weapon is known.
    bool checkAndHandleFinalInitialization();
    /// Shows the progress and whether this player may give.
    virtual void Refresh();
    void setupWithData(DateTime serverTime, bool delayedDonationState);

    std::string uid, fallbackName, playerName;
    DateTime timeStampDateTime;
    Ptr<LoadedWeapon> loadedWeapon;
    int requestedCount = 0;

private:
    friend Routine RunDonationBatch(Ref<GuildWeaponRequestCellUIController> cell,
                                    Ptr<GuildDonationBatch> batch);

    void OnEnable() override;
    void OnDisable() override;
    /// Only while the cell is shown; a delayed one lets the guild document catch up with the prediction.
    void UpdateDonationState(bool isDelayed);
    /// Cards given by this player to the request that the guild document does not show yet.
    int predictedIncrement() const;
    /// Taps of the batch that is still waiting for more.
    int donationBatchCount() const;
    bool CanDonate() const;
    bool Holds(const Ptr<GuildDonationBatch>& batch) const;
    void HandleCurrenciesUpdated();
    void HandleDonatedElsewhere(const EventData& data);

    /// This message's, oldest first; only the last one may still take taps.
    std::vector<Ptr<GuildDonationBatch>> batches;
    RoutineHandle donationBatchRoutine;
    RoutineHandle delayedRefresh;
    bool performingDonationRequest = false;
};

}  // namespace vm
