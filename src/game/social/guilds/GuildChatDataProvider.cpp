/*
 * Mirrors one guild chat room of the realtime database in memory and reports its changes as
 * events. A start takes the room from the guild manager, listens for removals and reads the first
 * and latest keys; the latest key then opens the live listener and the unseen window. Live,
 * history and count listeners all end in OnChildAdded, which fills the cache and the sorted key
 * list. dbRef doubles as the listening flag: a stop resets it, and late replies check it before
 * they attach anything. A stop keeps the keys and messages, so a later start resumes from them,
 * while Restart drops them first.
 */
#include "game/social/guilds/GuildChatDataProvider.h"

#include "core/Log.h"
#include "game/foundation/EventManager.h"
#include "game/match/connection/ShardingManager.h"
#include "game/player/PlayerManager.h"
#include "game/social/guilds/GuildManager.h"

namespace vm {
namespace {

constexpr const char* kReadFailed = "Failed to get guild chat";

/// The one key of a one-child read; empty for an empty room.
std::string OnlyKey(const Dict& children) {
    return children.IsEmpty() ? "" : children.Keys().front();
}

}  // namespace

VM_DESCRIBE(GuildChatDataProvider, PCGBehaviour) {
    VM_FIELDS(MESSAGES_PER_FETCH, MESSAGES_PER_COUNT, UNSEEN_COUNT_MAX);
}

void GuildChatDataProvider::OnEnable() {
    // Tried at once because the guild may be known already. If it is not, the call returns without
    // attaching and Event_GuildDataLoaded tries again.
    startChatListener();
    EventManager::StartListening(GuildManager::Event_GuildDataLoaded,
                                 {this, &GuildChatDataProvider::startChatListener});
    // Joining or leaving changes the room, so this goes to Restart: a plain start would carry the
    // old room's keys and messages over.
    EventManager::StartListening(GuildManager::Event_JoinedOrLeftGuild,
                                 {this, &GuildChatDataProvider::Restart});
    EventManager::StartListening(GuildManager::Event_GuildChatSeen, {this, &GuildChatDataProvider::OnSeen});
}

void GuildChatDataProvider::OnDisable() {
    EventManager::StopListening(GuildManager::Event_GuildDataLoaded,
                                {this, &GuildChatDataProvider::startChatListener});
    EventManager::StopListening(GuildManager::Event_JoinedOrLeftGuild,
                                {this, &GuildChatDataProvider::Restart});
    EventManager::StopListening(GuildManager::Event_GuildChatSeen, {this, &GuildChatDataProvider::OnSeen});
    // The cache and keys stay, so the next OnEnable picks up from latestKey.
    stopChatListener();
}

void GuildChatDataProvider::OnApplicationPause(bool isPaused) {
    if (isPaused) return stopChatListener();
    startChatListener();
}

void GuildChatDataProvider::OnApplicationQuit() {
    stopChatListener();
}

// clear must come before the start: with an old latestKey left, startChatListener would skip
// ReadLatestKey and listen in the new room from a key of the old one. After leaving a guild the
// start stops at its guards, which leaves the provider empty and silent.
void GuildChatDataProvider::Restart() {
    clear();
    stopChatListener();
    startChatListener();
}

// The shard picks the database instance, and the messages lie under chatrooms/<key>/ms in it.
RealtimeRef GuildChatDataProvider::GetDatabaseReference(int shard, const std::string& key) const {
    return PlayerManager::inst->GetShardingManager()
        ->GetRealtimeDBInstanceForChat(shard)
        .Child("chatrooms")
        .Child(key)
        .Child("ms");
}

void GuildChatDataProvider::startChatListener() {
    const Ref<PlayerManager> player = PlayerManager::inst;
    const Ptr<GuildManager> guilds = player ? player->GetGuildManager() : nullptr;
    if (!guilds || !guilds->isInGuild || guilds->GetMyGuildChatRoomKey().empty()) return;
    // Enabling and the guild-data event can both get here, so a running set of listeners is
    // stopped before a new one is attached.
    if (dbRef) stopChatListener();
    // Kept so that LoadSeenKey compares the seen mark with the room that is being listened to.
    roomShard = guilds->GetMyGuildChatRoomShard();
    roomKey = guilds->GetMyGuildChatRoomKey();
    dbRef = GetDatabaseReference(roomShard, roomKey);
    removedListener = dbRef->OnChildRemoved({this, &GuildChatDataProvider::OnChildRemoved});
    if (historyWindow) AttachHistoryListener();
    if (firstKey.empty()) ReadFirstKey(true);
    // A known latestKey means a resume. With m5 known and m6 and m7 written during a pause, the
    // live listener starts at m5 and brings m6 and m7, and the seen key stays as it was.
    if (latestKey.empty()) return ReadLatestKey();
    AttachLiveListener();
}

void GuildChatDataProvider::stopChatListener() {
    // Pause, quit and disable may follow one another, so a repeated stop does nothing.
    if (!dbRef) return;
    historyListener.Stop();
    liveListener.Stop();
    countListener.Stop();
    removedListener.Stop();
    dbRef.reset();
}

void GuildChatDataProvider::ReadFirstKey(bool isInitial) {
    dbRef->GetChildren(KeyRange{.First = 1}).Then({this, [this, isInitial](const Task<Dict>& read) {
                                                       if (read.IsFaulted())
                                                           return Log::Warning("{}", kReadFailed);
                                                       if (const std::string key = OnlyKey(read.Result());
                                                           !key.empty())
                                                           firstKey = key;
                                                       // A room with one message has no history to page
                                                       // through, so the initial fetch is done. This read
                                                       // and ReadLatestKey can finish in either order; both
                                                       // make the check, and the later one finds both keys
                                                       // set.
                                                       if (isInitial && !latestKey.empty() &&
                                                           latestKey == firstKey)
                                                           HasDoneInitialFetched = true;
                                                   }});
}

void GuildChatDataProvider::ReadLatestKey() {
    dbRef->GetChildren(KeyRange{.Last = 1}).Then({this, [this](const Task<Dict>& read) {
                                                      if (read.IsFaulted())
                                                          return Log::Warning("{}", kReadFailed);
                                                      const std::string key = OnlyKey(read.Result());
                                                      // A stop during the read has reset dbRef, which the
                                                      // calls below dereference.
                                                      if (key.empty() || !dbRef) return;
                                                      latestKey = key;
                                                      if (!firstKey.empty() && firstKey == latestKey)
                                                          HasDoneInitialFetched = true;
                                                      AttachLiveListener();
                                                      // The order matters: LoadSeenKey falls back on the
                                                      // latestKey set above, and the count window starts
                                                      // at the key that it chooses.
                                                      LoadSeenKey();
                                                      FetchCountMessages(lastSeenKey);
                                                  }});
}

// Everything from the latest known key on, so that what was written while away arrives too.
void GuildChatDataProvider::AttachLiveListener() {
    liveListener = dbRef->OnChildAdded(
        KeyRange{.StartAt = latestKey},
        {this, [this](const RealtimeEvent& event) { OnChildAdded(Source::Live, event); }});
}

// With no mark for this room, the whole room counts as seen.
void GuildChatDataProvider::LoadSeenKey() {
    lastSeenKey = latestKey;
    const Value& seen = PlayerManager::inst->GetRawData()["guild"]["lastChatSeen"];
    const Value& room = seen["chatRoomID"];
    // Shard and key must both match, the same pair that GuildManager::MarkChatSeen sends. A mark
    // from a former guild's room is thereby ignored.
    const bool isThisRoom =
        room["shard"].IsInteger() && room["shard"].AsInt() == roomShard && room["key"] == Value(roomKey);
    if (isThisRoom && seen["key"].IsString()) lastSeenKey = seen["key"].AsString();
}

void GuildChatDataProvider::FetchOlderHistoryMessages(const std::string& key) {
    if (!dbRef) return;
    // The page includes the key itself. With 21 per fetch and m50 as the key, it runs from m30 to
    // m50 and brings 20 older messages.
    historyWindow = KeyRange{.EndAt = key, .Last = MESSAGES_PER_FETCH};
    AttachHistoryListener();
}

void GuildChatDataProvider::FetchNewerHistoryMessages(const std::string& key) {
    if (!dbRef) return;
    historyWindow = KeyRange{.StartAt = key, .First = MESSAGES_PER_FETCH};
    AttachHistoryListener();
}

void GuildChatDataProvider::AttachHistoryListener() {
    // One history page is listened to at a time. The callers make sure that dbRef and
    // historyWindow are set, since both are dereferenced here.
    historyListener.Stop();
    historyListener = dbRef->OnChildAdded(
        *historyWindow, {this, [this](const RealtimeEvent& event) { OnChildAdded(Source::History, event); }});
}

void GuildChatDataProvider::FetchCountMessages(const std::string& key) {
    if (!dbRef) return;
    countListener.Stop();
    // The window includes the seen message, which getUnseenCount needs to find in the list. The
    // default 100 is thus the seen message and 99 after it, which matches UNSEEN_COUNT_MAX.
    countListener = dbRef->OnChildAdded(
        KeyRange{.StartAt = key, .First = MESSAGES_PER_COUNT},
        {this, [this](const RealtimeEvent& event) { OnChildAdded(Source::Count, event); }});
}

void GuildChatDataProvider::OnChildAdded(Source source, const RealtimeEvent& event) {
    if (!event.Error.empty()) return Log::Warning("{}", event.Error);
    if (!event.Data.HasValue()) return;
    const std::string& key = event.Key;
    const Value record = event.Data.IsDict() ? event.Data : Value();
    // Keys are compared as strings, so their order stands for the order of the messages. An older
    // page never moves latestKey back.
    if (key > latestKey) latestKey = key;
    // The windows overlap, so a key can come twice. The first record is kept and the key is listed
    // once, which keeps the list sorted and equal to the map's keys; the binary search relies on
    // that order.
    if (cachedMessages.emplace(key, record).second)
        orderedKeyList.insert(std::ranges::upper_bound(orderedKeyList, key), key);
    if (source == Source::History) HasDoneInitialFetched = true;
    Dict data;
    data.Set(key, record);
    EventManager::TriggerEvent(GuildManager::Event_GuildChatChildAdded,
                               Messages{source == Source::Live, data});
    if (source != Source::History) RaiseUnseen();
}

void GuildChatDataProvider::OnChildRemoved(const RealtimeEvent& event) {
    if (!event.Error.empty()) return Log::Warning("{}", event.Error);
    if (event.Key.empty() || !dbRef) return;
    const std::string key = event.Key;
    if (key == firstKey) ReadFirstKey(false);
    // OnChildAdded only moves latestKey forward, so stepping back after a removal takes a fresh
    // read, and the live listener is attached again from the result.
    if (key == latestKey) {
        dbRef->GetChildren(KeyRange{.Last = 1}).Then({this, [this](const Task<Dict>& read) {
                                                          if (read.IsFaulted())
                                                              return Log::Warning("{}", kReadFailed);
                                                          if (const std::string latest =
                                                                  OnlyKey(read.Result());
                                                              !latest.empty() && dbRef) {
                                                              latestKey = latest;
                                                              AttachLiveListener();
                                                          }
                                                      }});
    }
    const auto at = std::ranges::find(orderedKeyList, key);
    // Moves the mark to the message before, ahead of the erase that invalidates the iterator. With
    // m1 to m4 cached and m3 seen, removing m3 makes m2 the mark, and the count stays 1 for m4.
    if (key == lastSeenKey && at != orderedKeyList.end() && at != orderedKeyList.begin())
        lastSeenKey = *(at - 1);
    if (at != orderedKeyList.end()) {
        orderedKeyList.erase(at);
        cachedMessages.erase(key);
    }
    EventManager::TriggerEvent(GuildManager::Event_GuildChatChildRemoved, Dict{{"key", key}});
}

int GuildChatDataProvider::getUnseenCount() const {
    const auto at = std::ranges::find(orderedKeyList, lastSeenKey);
    if (at == orderedKeyList.end()) return 0;
    // With m1 to m5 cached and m2 seen, four entries run from m2 to the end; less m2 itself, 3 are
    // unseen.
    return std::clamp(static_cast<int>(orderedKeyList.end() - at - 1), 0, UNSEEN_COUNT_MAX);
}

void GuildChatDataProvider::RaiseUnseen() const {
    EventManager::TriggerEvent(GuildManager::Event_GuildChatUnseenRefresh, getUnseenCount());
}

void GuildChatDataProvider::OnSeen(const EventData& data) {
    // The mark only moves forward, so reporting an older message as seen cannot raise the count
    // again.
    if (data.GetValue().IsString() && data.GetValue().AsString() > lastSeenKey)
        lastSeenKey = data.GetValue().AsString();
    RaiseUnseen();
}

void GuildChatDataProvider::clear() {
    firstKey.clear();
    latestKey.clear();
    lastSeenKey.clear();
    cachedMessages.clear();
    orderedKeyList.clear();
    historyWindow.reset();
    HasDoneInitialFetched = false;
    // Raised after the list is emptied, so listeners are told 0.
    RaiseUnseen();
}

}  // namespace vm
