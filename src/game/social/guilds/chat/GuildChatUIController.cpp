/*
 * Keeps one pooled cell for each guild chat message the data provider holds, in key order under
 * the content root, and keeps them current, scrolled and reportable. Messages reach CreateCell and
 * RemoveCell either from events or from a sync against the provider's cache. Neither lays the feed
 * out: they record a pending change, and LateUpdate settles the frame's changes together. The cell
 * map, pool map and ordered key list describe the same cells and must change together. Long passes
 * run as routines spread over frames, so they work from copies, and a refresh waits for a running
 * sync.
 */
#include "game/social/guilds/chat/GuildChatUIController.h"

#include "engine/animation/Tween.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/GameOperationsDirector.h"
#include "game/foundation/ObjectPool.h"
#include "game/foundation/localization/LocalizationUtilities.h"
#include "game/foundation/ui/AnimatorBehaviours.h"
#include "game/player/PlayerManager.h"
#include "game/social/guilds/GuildChatDataProvider.h"
#include "game/social/guilds/GuildManager.h"
#include "game/social/guilds/chat/GuildChatCells.h"
#include "game/social/guilds/chat/GuildChatWidgets.h"

namespace vm {
namespace {

// Null while there is no player manager, so callers test the result before they use it.
Ptr<GuildManager> Guilds() {
    return PlayerManager::inst ? PlayerManager::inst->GetGuildManager() : nullptr;
}

// These types share one cell template and therefore one pool. A type found neither here nor in
// TemplateFor gets no cell.
const std::set<std::string, std::less<>> kNotificationTypes{
    "guild_join",           "guild_leave",  "guild_kick",
    "guild_promote",        "guild_demote", "guild_join_request_response",
    "guild_invite_response"};

}  // namespace

VM_DESCRIBE(GuildChatUIController, PCGBehaviour) {
    // The code uses these four without testing them, whereas the templates, the safe area and the
    // popover are checked before use and may be left unset.
    VM_REQUIRED(DataProvider, ContentScrollRect, ContentRoot, PooledRoot);
    VM_FIELDS(MESSAGES_PER_PAGE, UPDATE_MESSAGES_PER_FRAME, MESSAGE_FETCH_COOLDOWN_SECONDS,
              MESSAGE_UPDATE_COOLDOWN_SECONDS, LAST_SEEN_COOLDOWN_SECONDS, NotificationCellTemplate,
              ChatCellTemplate, EmoteCellTemplate, JoinRequestCellTemplate, BattlePassRewardCellTemplate,
              WeaponRequestCellTemplate, GuildDonationRewardTemplate, ScrollSafeArea, ReportPopover,
              OnLoading, OnLoaded);
}

// Lookups.

std::string GuildChatUIController::GetPlayerName(const std::string& uid, const std::string& fallbackName) {
    // The local player's name comes straight from the player manager, so it does not depend on
    // guild data being loaded. For others the guild's current name wins over the one stored with
    // the message, which remains for a writer who is no longer a member.
    if (uid == PlayerManager::inst->GetUID()) return PlayerManager::inst->GetNickname();
    const Ptr<GuildManager> guilds = Guilds();
    if (guilds && guilds->GetMyGuildSummaryData()) {
        if (const GuildPlayerSummaryData* member = guilds->GetMyGuildSummaryData()->GetMemberData(uid))
            return member->Name;
    }
    return fallbackName.empty() ? "***PLAYERNAME***" : fallbackName;
}

// Empty when there is no guild or the player is not a member of it. LocalizeGuildRank passes that
// emptiness on instead of looking up a key without a rank.
std::string GuildChatUIController::GetGuildRank(const std::string& uid) {
    const Ptr<GuildManager> guilds = Guilds();
    if (!guilds) return "";
    if (uid == PlayerManager::inst->GetUID()) return guilds->GetGuildPlayerRank(uid);
    const Ptr<GuildSummaryData> guild = guilds->GetMyGuildSummaryData();
    const GuildPlayerSummaryData* member = guild ? guild->GetMemberData(uid) : nullptr;
    return member ? member->Rank : "";
}

// The rank is appended to the key as it stands: "member" would look up "guild_rank_member".
std::string GuildChatUIController::LocalizeGuildRank(const std::string& rank) {
    return rank.empty() ? "" : LocalizationUtilities::TryGetTranslation("guild_rank_" + rank);
}

std::string GuildChatUIController::GetGuildName() {
    const Ptr<GuildManager> guilds = Guilds();
    return guilds ? guilds->GetMyGuildName() : "***GUILDNAME***";
}

// Zero when the content root has no column layout. The value is also the tolerance of IsAtBottom,
// so changing the layout's spacing changes when the feed counts as being at its end.
float GuildChatUIController::GetSpacing() const {
    const Ref<ColumnLayout> layout = ContentRoot->GetComponent<ColumnLayout>();
    return layout ? layout->Spacing : 0;
}

// Server time, used for the fetch, refresh and last-seen cooldowns. The popover's scrollCheckTime
// runs on Time::Now() instead, and the two must not be compared.
double GuildChatUIController::Now() const {
    return PlayerManager::inst->ServerTimeInSeconds();
}

// Showing and hiding.

void GuildChatUIController::OnEnable() {
    // There are three ways in. An empty guildID means no guild has been built yet, so everything
    // is loaded. The same guild with its first fetch done keeps its cells and only catches up.
    // Anything else discards the cells and starts over.
    currentController = Ref<GuildChatUIController>(this);
    for (const auto& [name, pool] : objectPools) pool->MoveAllDespawnedToParent();
    const Ptr<GuildManager> guilds = Guilds();
    const bool isSameGuild = guilds && guildID == guilds->GetMyGuildID() && guilds->isInGuild;
    if (guildID.empty()) {
        InitializeWithMyData();
    } else if (isSameGuild && DataProvider->HasDoneInitialFetched) {
        // The listeners are off while the feed is disabled, so messages may have come and gone
        // unnoticed. The sync compares cells with the cache, and the refresh started next waits
        // for it to end.
        syncRoutine = StartRoutine(SyncCachedMessages());
        rebuildChatMessages();
    } else {
        onGuildChanged();
    }
    EventManager::StartListening(GuildManager::Event_JoinedOrLeftGuild,
                                 {this, &GuildChatUIController::onGuildChanged});
    EventManager::StartListening(GuildManager::Event_GuildChatChildAdded,
                                 {this, &GuildChatUIController::OnChildAdded});
    EventManager::StartListening(GuildManager::Event_GuildChatChildRemoved,
                                 {this, &GuildChatUIController::OnChildRemoved});
    EventManager::StartListening(GuildManager::Event_GuildChatRefresh,
                                 {this, &GuildChatUIController::rebuildChatMessages});
    EventManager::StartListening(GuildManager::Event_MyGuildDataUpdated,
                                 {this, &GuildChatUIController::rebuildChatMessages});
    ContentScrollRect->OnValueChanged.Add({this, &GuildChatUIController::OnScroll});
}

void GuildChatUIController::OnDisable() {
    // Mirrors the registrations in OnEnable. A listener added there needs its counterpart here, or
    // each new showing would register it once more.
    EventManager::StopListening(GuildManager::Event_JoinedOrLeftGuild,
                                {this, &GuildChatUIController::onGuildChanged});
    EventManager::StopListening(GuildManager::Event_GuildChatChildAdded,
                                {this, &GuildChatUIController::OnChildAdded});
    EventManager::StopListening(GuildManager::Event_GuildChatChildRemoved,
                                {this, &GuildChatUIController::OnChildRemoved});
    EventManager::StopListening(GuildManager::Event_GuildChatRefresh,
                                {this, &GuildChatUIController::rebuildChatMessages});
    EventManager::StopListening(GuildManager::Event_MyGuildDataUpdated,
                                {this, &GuildChatUIController::rebuildChatMessages});
    ContentScrollRect->OnValueChanged.Remove({this, &GuildChatUIController::OnScroll});
    if (ReportPopover) ReportPopover->ForceHideView();
    syncRoutine.Stop();
    currentController = {};
}

void GuildChatUIController::InitializeWithMyData() {
    const Ptr<GuildManager> guilds = Guilds();
    if (!guilds || !guilds->isInGuild) return;
    OnLoading.Invoke();
    StartRoutine(LoadAndBuild(guilds->GetMyGuildSummaryData()));
}

// The guild is taken by value so that the coroutine's own frame keeps it alive while the load is
// awaited.
Routine GuildChatUIController::LoadAndBuild(Ptr<GuildSummaryData> guild) {
    Ptr<LoadedGuildSummaryData> loaded;
    try {
        loaded = co_await guild->LoadAsync();
    } catch (const std::exception& failure) {
        Log::Error("The guild could not be loaded for its chat: {}", failure.what());
        co_return;
    }
    StartRoutine(buildView(loaded));
}

Routine GuildChatUIController::buildView(Ptr<LoadedGuildSummaryData> loaded) {
    guildID = loaded->Data->UID;
    // Drops this routine's hold on the loaded guild before the waits below, which may last many
    // frames. Only its id is needed, and that has been copied.
    loaded = nullptr;
    while (!DataProvider->IsReady()) co_await NextFrame();
    while (ReportPopover && ReportPopover->IsShown()) co_await NextFrame();
    // Cells for messages already cached are started first. The fetch then asks for the history
    // before the latest key, and what it brings arrives through OnChildAdded.
    syncRoutine = StartRoutine(SyncCachedMessages());
    DataProvider->FetchOlderHistoryMessages(DataProvider->GetLatestKey());
    lastFetchTimeSeconds = Now();
    // Has an effect here only if the first fetch is already done. Otherwise OnChildAdded calls it
    // again when messages arrive.
    MarkLoaded();
}

void GuildChatUIController::MarkLoaded() {
    // Lets OnLoaded fire once for each guild built; onGuildChanged clears the flag so that the
    // next guild can announce itself again.
    if (!DataProvider->HasDoneInitialFetched || hasDoneLoaded) return;
    OnLoaded.Invoke();
    rebuildChatMessages();
    hasDoneLoaded = true;
}

void GuildChatUIController::onGuildChanged() {
    // Cells go back to their pools before the maps are cleared, since the maps are what ties a key
    // to its cell and pool.
    for (const auto& [name, pool] : objectPools) pool->DespawnAllActiveObjects(false, true);
    ContentRoot->GetComponent<RectTransform>()->RebuildLayout();
    ContentScrollRect->SetVerticalNormalizedPosition(0);
    cellMap.clear();
    cellPools.clear();
    orderedCellIDList.clear();
    // A layout still pending would refer to cells that have just been despawned.
    changes.reset();
    hasDoneLoaded = false;
    InitializeWithMyData();
}

// Routines.

// Counts the cells handled; after every so many, the routine waits a frame. The bound is compared before the
// count grows, so that a frame takes one more than the bound.
bool GuildChatUIController::Pace(int& counter) const {
    // With a bound of 5, the first five calls return false and leave the counter at 5. The sixth
    // returns true and sets it back to 0.
    if (counter++ < UPDATE_MESSAGES_PER_FRAME) return false;
    counter = 0;
    return true;
}

Routine GuildChatUIController::SyncCachedMessages() {
    // A copy, because the cache may change while the routine waits between frames.
    const std::map<std::string, Value> cached = DataProvider->GetCachedMessages();
    const DateTime now = PlayerManager::inst->ServerTime();
    int counter = 0;
    for (const auto& [key, record] : cached) {
        // An event may have created this cell during a wait, and a second one under the same key
        // would leave the first without an owner in the maps.
        if (cellMap.contains(key)) continue;
        CreateCell(key, record, now, false);
        if (Pace(counter)) co_await NextFrame();
    }
    // RemoveCell erases from orderedCellIDList, so the loop walks a copy. This also keeps the key
    // passed to it valid while the list changes.
    const std::vector<std::string> keys = orderedCellIDList;
    for (const std::string& key : keys) {
        // Asks the live cache, not the copy above, so that a message which arrived during the
        // waits keeps its cell.
        if (DataProvider->GetCachedMessages().contains(key)) continue;
        RemoveCell(key);
        if (Pace(counter)) co_await NextFrame();
    }
    // UpdateCurrentMessages waits until this handle is empty, so it must be cleared at the end.
    syncRoutine = {};
}

void GuildChatUIController::rebuildChatMessages() {
    // Restarting makes a burst of events end in a single full pass. A pass that was half done
    // begins again at the first cell.
    refreshRoutine.Stop();
    refreshRoutine = StartRoutine(UpdateCurrentMessages());
}

Routine GuildChatUIController::UpdateCurrentMessages() {
    while (syncRoutine) co_await NextFrame();
    // Read after the wait for the sync, so that all cells in the pass show their age against the
    // same, recent moment.
    const DateTime now = PlayerManager::inst->ServerTime();
    lastUpdateTimeSeconds = Now();
    // Must be read before any cell is updated, since new texts can change heights and move the end
    // of the feed away.
    const bool wasAtBottom = IsPinned();
    // The pass may pause between cells while cellMap gains or loses entries, which would
    // invalidate an iterator into it. The references are copied first and tested again before use.
    std::vector<Ref<GuildBaseMessageCellUIController>> cells;
    for (const auto& [key, cell] : cellMap) cells.push_back(cell);
    int counter = 0;
    for (const Ref<GuildBaseMessageCellUIController>& cell : cells) {
        if (cell) cell->UpdateData(now);
        if (Pace(counter)) co_await NextFrame();
    }
    RelayOut(wasAtBottom);
    refreshRoutine = {};
}

// Every frame.

void GuildChatUIController::Update() {
    const double now = Now();
    if (now - lastUpdateTimeSeconds >= MESSAGE_UPDATE_COOLDOWN_SECONDS) rebuildChatMessages();
    // The content hangs from the top of the scroll view, so the bottom is in view when the content is
    // scrolled to within one spacing of its end.
    if (Guilds() && !orderedCellIDList.empty() && IsAtBottom()) {
        const std::string& last = orderedCellIDList.back();
        MarkChatSeen(last, cellMap[last]->TimeStampEpochTime);
    }
    // Sends what MarkChatSeen held back during the cooldown. The key is compared again because the
    // provider's last seen key may have moved past it in the meantime.
    if (queuedMarkChatSeen && now - lastSeenTimeSeconds >= LAST_SEEN_COOLDOWN_SECONDS) {
        if (queuedMarkChatSeen->id > DataProvider->GetLastSeenKey())
            SendSeen(queuedMarkChatSeen->id, queuedMarkChatSeen->ts);
        queuedMarkChatSeen.reset();
    }
}

bool GuildChatUIController::IsAtBottom() const {
    RectTransform& content = *ContentScrollRect->Content;
    // Zero when the content is shorter than the viewport, so a short feed at rest counts as being
    // at its end if the spacing is above zero. With content 1000 high, a viewport of 600 and a
    // spacing of 10, the range is 400 and any y above 390 is the bottom.
    const float range = std::max(content.Height() - ContentScrollRect->Viewport().Height(), 0.f);
    return content.AnchoredPosition().y - range > -GetSpacing();
}

bool GuildChatUIController::IsPinned() const {
    // While the tween is still running the feed has not reached its end yet, but it is on its way
    // there. Without this test a message arriving during the slide would stop the feed from
    // following.
    return pinTween.IsPlaying() || IsAtBottom();
}

// Limits how often the seen mark is sent. The first key goes out at once if the cooldown has
// passed; later ones wait in a single slot that keeps the greatest key, and Update sends it. Keys
// are compared as strings, which relies on their sorting in message order.
void GuildChatUIController::MarkChatSeen(const std::string& key, std::int64_t epochSeconds) {
    if (key <= DataProvider->GetLastSeenKey()) return;
    if (queuedMarkChatSeen) {
        if (key > queuedMarkChatSeen->id) queuedMarkChatSeen = QueuedMarkChatSeen{key, epochSeconds};
        return;
    }
    if (Now() - lastSeenTimeSeconds >= LAST_SEEN_COOLDOWN_SECONDS) return SendSeen(key, epochSeconds);
    queuedMarkChatSeen = QueuedMarkChatSeen{key, epochSeconds};
}

void GuildChatUIController::SendSeen(const std::string& key, std::int64_t epochSeconds) {
    if (const Ptr<GuildManager> guilds = Guilds()) guilds->MarkChatSeen(key, epochSeconds);
    lastSeenTimeSeconds = Now();
}

// Pulling past the top, or turning the wheel there, brings the page before the oldest cell.
void GuildChatUIController::OnScroll() {
    const float position = ContentScrollRect->VerticalNormalizedPosition();
    // A position above 1 lies past the top. It must also exceed the previous one, so the feed
    // springing back does not fetch again. Nothing is asked for when the oldest cell already has
    // the provider's first key.
    if (Guilds() && position > 1 && !orderedCellIDList.empty() && position > prevVerticalNormalizedPosition &&
        Now() - lastFetchTimeSeconds >= MESSAGE_FETCH_COOLDOWN_SECONDS &&
        DataProvider->GetFirstKey() != orderedCellIDList.front()) {
        DataProvider->FetchOlderHistoryMessages(orderedCellIDList.front());
        lastFetchTimeSeconds = Now();
    }
    const float y = ContentScrollRect->Content->AnchoredPosition().y;
    // Compares with the height that showChatReportPopover scrolled to, not with the last scroll
    // event. Moving more than one unit from there closes the popover, but only once
    // scrollCheckTime has passed.
    if (std::abs(y - prevScrollY) > 1 && Time::Now() > scrollCheckTime && ReportPopover)
        ReportPopover->ForceHideView();
    prevVerticalNormalizedPosition = position;
}

// Cells.

void GuildChatUIController::OnChildAdded(const EventData& data) {
    // Comes first because this event may be the one that completes the first fetch.
    MarkLoaded();
    const GuildChatDataProvider::Messages* messages = data.TryAs<GuildChatDataProvider::Messages>();
    if (!messages) return;
    const DateTime now = PlayerManager::inst->ServerTime();
    for (const auto& [key, record] : messages->Data) {
        if (cellMap.contains(key)) return;
        CreateCell(key, record, now, messages->IsNew);
    }
}

void GuildChatUIController::OnChildRemoved(const EventData& data) {
    const Value& key = data.GetValue()["key"];
    if (key.IsString()) RemoveCell(key.AsString());
}

Template<GameObject> GuildChatUIController::TemplateFor(const std::string& type) const {
    if (type == "chat") return ChatCellTemplate;
    if (type == "emote") return EmoteCellTemplate;
    if (type == "guild_join_request") return JoinRequestCellTemplate;
    if (type == "guild_bp_reward") return BattlePassRewardCellTemplate;
    if (type == "guild_weapon_request") return WeaponRequestCellTemplate;
    if (kNotificationTypes.contains(type)) return NotificationCellTemplate;
    return {};
}

Ref<GameObject> GuildChatUIController::CreateDonationReward() {
    if (!GuildDonationRewardTemplate) return {};
    // Made on first use and kept apart from objectPools, so clearing the feed does not despawn
    // rewards that are still playing.
    if (!donationRewardPool) donationRewardPool = New<ObjectPool>(GuildDonationRewardTemplate, PooledRoot);
    const Ref<GameObject> reward = donationRewardPool->Spawn();
    if (const Ref<AnimatorStateEventInvoker> ending = reward->GetComponent<AnimatorStateEventInvoker>()) {
        // The reward returns itself to the pool when its animator reports the state event. The
        // callback holds the pool directly and does not look it up again.
        ending->Initialize({this, [pool = donationRewardPool](Ref<GameObject> played) {
                                pool->Despawn(played, false, true);
                            }});
    }
    return reward;
}

// A record that is not a message with a type, a time and a payload is left out.
void GuildChatUIController::CreateCell(const std::string& key, const Value& record, DateTime serverTime,
                                       bool animate) {
    // The payload "d" may be missing, in which case the cell gets an empty dictionary. If it is
    // present it must be a dictionary.
    if (!record.IsDict() || !record["t"].IsString() || !record["ts"].IsInteger() ||
        (record["d"].HasValue() && !record["d"].IsDict())) {
        return Log::Warning("A guild chat message that cannot be shown: {}", key);
    }
    const std::string type = record["t"].AsString();
    const Template<GameObject> original = TemplateFor(type);
    if (!original) return Log::Warning("No guild chat cell for messages of type {}", type);
    const std::string poolName = original->Name();
    // A reference into the map, so the pool assigned on the next line is stored for later
    // messages. Types with the same template share the entry.
    Ptr<ObjectPool>& pool = objectPools[poolName];
    if (!pool) pool = New<ObjectPool>(original, PooledRoot, MESSAGES_PER_PAGE);
    // Must precede the spawn: it notes whether the feed is at the bottom before the new cell
    // changes the content.
    ExpectLayout();
    const Ref<GameObject> object = pool->Spawn();
    object->SetParent(ContentRoot, Keep::Local);
    object->SetLocalPosition({});
    const Ref<GuildBaseMessageCellUIController> cell =
        object->GetComponent<GuildBaseMessageCellUIController>();
    // Keeps the list in ascending key order whatever order messages arrive in. With keys a, c and
    // e present, d is placed at index 2, and the same sibling index puts its cell between c and e.
    const auto at = std::ranges::upper_bound(orderedCellIDList, key);
    // Taken before the insertion, which invalidates the iterator.
    const int index = static_cast<int>(at - orderedCellIDList.begin());
    object->SetSiblingIndex(index);
    orderedCellIDList.insert(at, key);
    cellMap[key] = cell;
    cellPools[key] = pool;
    cell->Initialize(key, type, record["d"].IsDict() ? record["d"].AsDict() : Dict(), record["ts"].AsLong(),
                     serverTime, animate, GetSpacing(),
                     {this, &GuildChatUIController::showChatReportPopover});
    changes->Added.push_back(cell);
    if (!changes->WasAtBottom && index == 0) changes->Above.push_back(cell);
}

// The key must not be a reference into cellMap or orderedCellIDList, because it is still read
// after entries are erased from them. An unknown key is ignored, so removing a message twice does
// no harm.
void GuildChatUIController::RemoveCell(const std::string& key) {
    const auto found = cellMap.find(key);
    if (found == cellMap.end()) return;
    ExpectLayout();
    if (found->second) cellPools[key]->Despawn(found->second->GetObject(), false, true);
    cellMap.erase(found);
    cellPools.erase(key);
    std::erase(orderedCellIDList, key);
}

void GuildChatUIController::ExpectLayout() {
    // Only the first change of a batch samples the position. Later ones would measure a feed that
    // is already altered.
    if (!changes) changes = Changes{.WasAtBottom = IsPinned()};
}

void GuildChatUIController::LateUpdate() {
    if (changes) LayOutChanges();
}

// Laying out the whole feed for each cell that came would take time that grows with the square of their
// number, and a page brings many.
void GuildChatUIController::LayOutChanges() {
    // Takes the batch and empties the member before any work, so that a change recorded during the
    // layout starts a new batch instead of being lost.
    const Changes done = *std::exchange(changes, std::nullopt);
    // A new cell has its width, and so the lines of its text, once it has been laid out.
    ContentRoot->GetComponent<RectTransform>()->RebuildLayout();
    for (const Ref<GuildBaseMessageCellUIController>& cell : done.Added) {
        if (cell) cell->FitHeight();
    }
    // Lays out a second time, now with the heights that FitHeight has just set.
    RelayOut(done.WasAtBottom);
    float above = 0;
    for (const Ref<GuildBaseMessageCellUIController>& cell : done.Above) {
        if (cell) above += cell->GetRectTransform().Height() + GetSpacing();
    }
    RectTransform& content = *ContentScrollRect->Content;
    if (above > 0) content.SetAnchoredPosition(content.AnchoredPosition() + Vec2(0, above));
}

// A feed that was at the bottom stays on the newest message.
void GuildChatUIController::RelayOut(bool wasAtBottom) {
    ContentRoot->GetComponent<RectTransform>()->RebuildLayout();
    if (!wasAtBottom) return;
    const Ref<ScrollView> scroll = ContentScrollRect;
    // Ends the earlier slide first, or two tweens would set the same scroll position.
    pinTween.Kill();
    // Zero is the bottom. The callback holds its own reference to the scroll view and does not
    // need this controller.
    pinTween = Tween::To(scroll, scroll->VerticalNormalizedPosition(), 0.f, 0.3f,
                         [scroll](float at) { scroll->SetVerticalNormalizedPosition(at); });
}

void GuildChatUIController::showChatReportPopover(Ref<GuildBaseMessageCellUIController> cell) {
    const std::string player = cell ? cell->GetPlayerID() : "";
    // Cells without a reportable player return an empty id, and a player cannot report their own
    // message.
    if (player.empty() || player == PlayerManager::inst->GetUID()) return;
    if (!ReportPopover) return Log::Error("No GuildChatReportPopoverUIController hooked up");
    ReportPopover->ForceHideView();
    // The tapped message is brought inside the safe area before the popover opens beside it.
    RectTransform& content = *ContentScrollRect->Content;
    float offset = 0;
    if (ScrollSafeArea) {
        const Rect cellRect = cell->GetRectTransform().ScreenRect();
        const Rect safe = ScrollSafeArea->ScreenRect();
        // With a safe area from 100 to 800 and a cell from 60 to 140, the offset is 40 and the
        // content goes from y 500 to 460. A cell that overruns both edges is aligned to the
        // minimum edge, since that is tested first.
        if (cellRect.Min.y < safe.Min.y) {
            offset = safe.Min.y - cellRect.Min.y;
        } else if (cellRect.Max.y > safe.Max.y) {
            offset = safe.Max.y - cellRect.Max.y;
        }
    }
    const Vec2 from = content.AnchoredPosition();
    const Vec2 to = from - Vec2(0, offset);
    // Stores the destination, so OnScroll measures any later movement from where the feed will
    // come to rest.
    prevScrollY = to.y;
    const float seconds = std::abs(offset) > 0.1f ? 0.3f : 0;
    const Ref<RectTransform> moved(&content);
    if (seconds > 0)
        Tween::To(moved, from, to, seconds, [moved](Vec2 at) { moved->SetAnchoredPosition(at); });
    // Half a second outlasts the 0.3 second scroll, whose own scroll events would otherwise close
    // the popover.
    scrollCheckTime = static_cast<float>(Time::Now()) + 0.5f;
    // Copied now because the pooled cell may show another message by the time the delayed action
    // runs. The report then still names the message that was tapped.
    const std::string name = cell->GetFallbackPlayerName(), key = cell->MessageID;
    GameOperationsDirector::inst->DelayedAction(
        GetObject(), seconds, {this, [this, cell, player, name, key] {
                                   // The cell or the popover may have been destroyed during the
                                   // delay.
                                   if (!cell || !ReportPopover) return;
                                   ReportPopover->Initialize(player, name, key);
                                   // The rectangle is read only now, after the scroll, so the
                                   // popover opens beside the cell's final place.
                                   ReportPopover->ShowAt(cell->GetRectTransform().ScreenRect());
                               }});
}

}  // namespace vm
