// The guild chat feed: one cell a message, oldest at the top, fed by the chat data provider. It pages older
// messages in when the player pulls past the top (or turns the wheel there), stays on the newest message
// while it is at the bottom, marks the newest message seen while it is in view, and opens the report
// popover over another player's message.
#pragma once

#include "core/Routine.h"
#include "core/Time.h"
#include "engine/animation/Tween.h"
#include "engine/scene/BetterEvent.h"
#include "game/foundation/PCGBehaviour.h"

namespace vm {

class GuildBaseMessageCellUIController;
class GuildChatDataProvider;
class GuildChatReportPopoverUIController;
class GuildSummaryData;
class LoadedGuildSummaryData;
class ObjectPool;
class RectTransform;
class ScrollView;
class ColumnLayout;
class Canvas;
class EventData;

/// The chat screen of the guild tab.
class GuildChatUIController : public PCGBehaviour {
public:
    /// A seen mark that waits for the cooldown.
    struct QueuedMarkChatSeen {
        std::string id;
        std::int64_t ts = 0;
    };

    /// The enabled chat screen; none while there is none.
    static inline Ref<GuildChatUIController> currentController;

    int MESSAGES_PER_PAGE = 20;
    int UPDATE_MESSAGES_PER_FRAME = 10;
    float MESSAGE_FETCH_COOLDOWN_SECONDS = 1;
    float MESSAGE_UPDATE_COOLDOWN_SECONDS = 60;
    float LAST_SEEN_COOLDOWN_SECONDS = 2;
    Ref<GuildChatDataProvider> DataProvider;
    Template<GameObject> NotificationCellTemplate, ChatCellTemplate, EmoteCellTemplate,
        JoinRequestCellTemplate, BattlePassRewardCellTemplate, WeaponRequestCellTemplate;
    /// What a card given earns, shown over a weapon-request cell.
    Template<GameObject> GuildDonationRewardTemplate;
    Ref<ScrollView> ContentScrollRect;
    Ref<RectTransform> ScrollSafeArea;
    Ref<GameObject> ContentRoot, PooledRoot;
    Ref<GuildChatReportPopoverUIController> ReportPopover;
    BetterEvent OnLoading, OnLoaded;

    // Lookups that every cell and the report popover use.
    /// The local player's nickname, a member's name, the fallback, or "***PLAYERNAME***".
    static std::string GetPlayerName(const std::string& uid, const std::string& fallbackName);
    /// Empty for someone who is not a member.
    static std::string GetGuildRank(const std::string& uid);
    static std::string LocalizeGuildRank(const std::string& rank);
    static std::string GetGuildName();

    /// Sent at once, or when the cooldown is over; an older key than the last seen one is dropped.
    void MarkChatSeen(const std::string& key, std::int64_t epochSeconds);
    float GetSpacing() const;
    /// A donation-reward animation from its pool, to which it goes back once it has played. None without a
    /// template.
    Ref<GameObject> CreateDonationReward();

private:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;

    void InitializeWithMyData();
    Routine LoadAndBuild(Ptr<GuildSummaryData> guild);
    Routine buildView(Ptr<LoadedGuildSummaryData> loaded);
    void onGuildChanged();
    void MarkLoaded();
    Routine SyncCachedMessages();
    Routine UpdateCurrentMessages();
    void rebuildChatMessages();
    bool Pace(int& counter) const;
    void OnChildAdded(const EventData& data);
    void OnChildRemoved(const EventData& data);
    void CreateCell(const std::string& key, const Value& record, DateTime serverTime, bool animate);
    void RemoveCell(const std::string& key);
    Template<GameObject> TemplateFor(const std::string& type) const;
    /// The newest message is in view.
    bool IsAtBottom() const;
    /// At the bottom, or on the way back to it.
    bool IsPinned() const;
    void RelayOut(bool wasAtBottom);
    /// Before a cell comes or goes: the feed is laid out once, late in the frame, for all of them.
    void ExpectLayout();
    void LayOutChanges();
    void OnScroll();
    void showChatReportPopover(Ref<GuildBaseMessageCellUIController> cell);
    void SendSeen(const std::string& key, std::int64_t epochSeconds);
    double Now() const;

    /// The cells that came or went in this frame, which the feed is yet to be laid out for.
    struct Changes {
        bool WasAtBottom = false;
        std::vector<Ref<GuildBaseMessageCellUIController>> Added;
        /// Those that went in first, above what was being read, which the content is moved up by.
        std::vector<Ref<GuildBaseMessageCellUIController>> Above;
    };

    std::optional<Changes> changes;
    std::map<std::string, Ptr<ObjectPool>> objectPools;
    Ptr<ObjectPool> donationRewardPool;
    std::map<std::string, Ref<GuildBaseMessageCellUIController>> cellMap;
    std::map<std::string, Ptr<ObjectPool>> cellPools;
    std::vector<std::string> orderedCellIDList;
    float prevVerticalNormalizedPosition = 1;
    std::string guildID;
    double lastFetchTimeSeconds = 0, lastUpdateTimeSeconds = 0, lastSeenTimeSeconds = 0;
    RoutineHandle syncRoutine, refreshRoutine;
    bool hasDoneLoaded = false;
    float prevScrollY = 0;
    float scrollCheckTime = 0;
    std::optional<QueuedMarkChatSeen> queuedMarkChatSeen;
    /// Brings the feed back to its newest message; while it runs, the feed counts as at the bottom.
    Tween pinTween;
};

}  // namespace vm
