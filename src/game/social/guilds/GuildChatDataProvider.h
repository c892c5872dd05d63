#pragma once

#include "game/foundation/PCGBehaviour.h"
#include "online/Online.h"
#include "online/Realtime.h"

namespace vm {

class EventData;

/// Listens to the local player's guild chat room while it is enabled and the app is in front. It keeps every
/// message that it has heard by key, the room's first and latest keys and the player's seen key, and tells
/// each change as a client event; it never writes the room. After a pause it hears everything written after
/// the latest key that it knew.
class GuildChatDataProvider : public PCGBehaviour {
public:
    /// What "GuildChatChildAdded" carries.
    struct Messages {
        /// Heard live, rather than in a page of history or the unseen window.
        bool IsNew = false;
        /// One entry: the key and the record, or absent for a value that is not a dictionary.
        Dict Data;
    };

    int MESSAGES_PER_FETCH = 21;
    int MESSAGES_PER_COUNT = 100;
    int UNSEEN_COUNT_MAX = 99;

    bool HasDoneInitialFetched = false;

    bool IsReady() const { return dbRef && !firstKey.empty() && !latestKey.empty(); }
    const std::string& GetFirstKey() const { return firstKey; }
    const std::string& GetLatestKey() const { return latestKey; }
    const std::string& GetLastSeenKey() const { return lastSeenKey; }
    /// Key to record, by key.
    const std::map<std::string, Value>& GetCachedMessages() const { return cachedMessages; }

    /// The page of messages that ends with the key. Nothing happens while not listening.
    void FetchOlderHistoryMessages(const std::string& key);
    /// The page of messages that starts with the key.
    void FetchNewerHistoryMessages(const std::string& key);
    /// The unseen window that starts with the key.
    void FetchCountMessages(const std::string& key);
    RealtimeRef GetDatabaseReference(int shard, const std::string& roomKey) const;
    /// Keys after the seen key, up to the cap; 0 when the seen key is not cached.
    int getUnseenCount() const;

private:
    enum class Source { History, Live, Count };

    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationPause(bool isPaused) override;
    void OnApplicationQuit() override;

    void startChatListener();
    void stopChatListener();
    void clear();
    void Restart();
    void OnSeen(const EventData& data);
    void ReadFirstKey(bool isInitial);
    void ReadLatestKey();
    void AttachLiveListener();
    void AttachHistoryListener();
    void LoadSeenKey();
    void OnChildAdded(Source source, const RealtimeEvent& event);
    void OnChildRemoved(const RealtimeEvent& event);
    void RaiseUnseen() const;

    std::optional<RealtimeRef> dbRef;
    int roomShard = 0;
    std::string roomKey;
    std::string firstKey, latestKey, lastSeenKey;
    std::map<std::string, Value> cachedMessages;
    std::vector<std::string> orderedKeyList;
    /// The page last asked for, which listening again asks for again: a page on its way is lost with the
    /// listener that it was coming to.
    std::optional<KeyRange> historyWindow;
    Subscription historyListener, liveListener, countListener, removedListener;
};

}  // namespace vm
