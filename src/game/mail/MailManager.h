// Each action changes the local player document first and then sends its mail command. Loot is granted into
// the document before its command goes out; a chest opens its own sequence and the reply brings its loot.
#pragma once

#include "game/mail/MailMessage.h"

namespace vm {

class IAwardable;

/// Reads the player's mail, fetches it again, and opens, collects, deletes and marks messages seen.
class MailManager : public Object {
public:
    static constexpr const char* Event_MailRefresh = "MailRefresh";
    static constexpr const char* kErrorCode_MailOpenDelete = "ML01";
    static constexpr const char* kErrorCode_MailOpenCollect = "ML02";
    static constexpr const char* kErrorCode_MailSeen = "ML03";
    static constexpr const char* kErrorCode_MailDelete = "ML04";
    static constexpr const char* kErrorCode_MailFetch = "ML05";

    explicit MailManager(Dict playerData);

    /// One view a message, in the document's order.
    std::vector<MailMessage> GetMessages() const;
    std::vector<MailMessage> GetMessagesForType(std::string_view type, bool includeCollected) const;

    /// While a fetch is under way, a second caller is called back at once.
    void FetchMessages(Action onComplete);
    /// Marks the messages that are not automatic seen.
    void MarkMessagesSeen();
    /// A message whose loot has not been taken stays, and the completion does not run.
    void Delete(const MailMessage& message, Action onComplete);
    /// Grants the loot and removes the message. The completion runs a frame after a simple grant, when a
    /// chest's sequence ends, and at once for a message without loot or one that is gone.
    void OpenLootAndDelete(const MailMessage& message, Action onComplete);
    Task<> OpenLootAndDeleteAsync(const MailMessage& message);
    /// Grants the loot and marks the message collected; nothing for a message that is gone or collected.
    void OpenLootAndMarkCollected(const MailMessage& message);

private:
    /// What a grant left for the reply to settle.
    struct Grant {
        Asset<IAwardable> Reward;
        int Quantity = 0;
        bool IsLocal = false;
    };

    std::optional<MailMessage> CurrentMessage(const std::string& id) const;
    Grant GrantLoot(const MailMessage& message, Action onGranted) const;
    void SendOpen(const std::string& command, const char* errorCode, const MailMessage& message,
                  const Grant& grant);
    void RemoveEntry(const std::string& id) const;

    Dict playerData;
    bool fetchingMail = false;
};

}  // namespace vm
