// - Every backend command goes through here. A player's action changes the local document and raises its
// events
//   first, and is never rolled back: a command that fails reloads the game, which fetches the document anew.
// - A completion runs on the ordinary reply only. On any other, the shell takes over.
// - Each fetch replaces the document and every feature manager, so hold on to neither across scenes.
// - Queries cache nothing.
#pragma once

#include <deque>

#include "game/economy/RewardRowListSO.h"
#include "game/foundation/PCGBehaviour.h"
#include "game/foundation/PerfAnalysisManager.h"
#include "game/foundation/RemoteConfigManager.h"
#include "game/player/QueueUpdate.h"

namespace vm {

class BattlePassGlobalConfigSO;
class BattlePassManager;
class CosmeticSO;
class CostsConfigSO;
class CurrencySO;
class CustomMatchesSO;
class DailyRewardManager;
class GlobalConfigSO;
class IAwardable;
class IDisplayableRewardLoadable;
class LeaderboardManager;
class LoadedWeapon;
class MailManager;
class LocalNotificationScheduler;
class GuildManager;
class NotificationsManager;
class PlayerConfigSO;
class PlayerRuntimeDataCache;
class PopupsManager;
class ScheduleManager;
class EventsManager;
class PromoCodeManager;
class RewardSO;
class ShardingManager;
class ShopManager;
class StatusEffectSO;
class TalentSO;
class TalentsManager;
class QuestManager;
class TierMapSO;
class TierSO;
class TimedCosmeticSO;
class TokenPoolManager;
class UIConfigSO;
class VaultmarchConfigRootSO;
class WeeklyTournamentManager;
class WeaponSO;
enum class PopupLocation;
struct AuthUser;
struct ShopCost;
struct UpgradeStep;

/// Where a change of the player's resources came from, for the economy's audit trail.
struct ResourceSource {
    /// Joins the records of one reply; see PlayerManager::NewTransactionId.
    std::string TransId;
    std::string Type;
    std::string SubType;
    std::string Name;
    std::string SubName;
};

/// The player data service: the one way to the backend, and the holder of the player document.
class PlayerManager : public PCGBehaviour {
public:
    using ReplyCallback = Callback<void(Dict)>;
    using MessageCallback = Callback<void(std::string)>;
    using XpCallback = Callback<void(int)>;

    /// With this many commands outstanding, the network-wait indicator shows.
    static constexpr int MAX_SEND_QUEUE = 10;

    static inline Ref<PlayerManager> inst;

    /// Runs without a backend, on an empty document. Completions then get an empty reply.
    bool headlessMode = false;
    /// Missing player data does not reload the game.
    bool ContentTestMode = false;
    AssetReference<UIConfigSO> UIConfigRef;
    AssetReference<VaultmarchConfigRootSO> ContentRootRef;
    std::vector<FixedRemoteConfigEntry> fixedRemoteConfig;

    bool SkipOnboarding = false;
    /// Has the main menu tell the player, once, that the last tier is done.
    bool MarkShowEndOfContentOnNextRetrieve = false;
    /// None until their loads end.
    Asset<UIConfigSO> uiConfig;
    Asset<VaultmarchConfigRootSO> contentRoot;

    PlayerManager();

    // Life cycle (PlayerManager.cpp).

    /// There is a service, and it has the player document.
    static bool IsInitialized();
    /// Starts loading the two root assets, once.
    void StartConfigLoading();
    void Pause(bool pauseStatus);
    /// True, and the game reloads, when there is no player document.
    bool CheckBadContent() const;
    /// Empty while nobody is signed in.
    std::string GetUID() const;
    void SetTestUID(std::string uid) { overrideUID = std::move(uid); }

    /// Throws when there is none.
    Dict GetRawData() const;
    Asset<UIConfigSO> GetUIConfig() const { return uiConfig; }
    Asset<CostsConfigSO> GetCostsConfig() const;
    const Ptr<PlayerRuntimeDataCache>& RuntimeDataCache() const { return runtimeDataCache; }
    const PerfAnalysisManager& PerfAnalysis() const { return perfAnalysisManager; }
    const Ptr<RemoteConfigManager>& GetRemoteConfigManager() const { return remoteConfigManager; }
    const Ptr<ShardingManager>& GetShardingManager() const { return shardingManager; }
    const Ptr<DailyRewardManager>& GetDailyRewardManager() const { return dailyRewardManager; }
    const Ptr<LocalNotificationScheduler>& GetLocalNotificationScheduler() const {
        return localNotifScheduler;
    }
    const Ptr<ShopManager>& GetShopManager() const { return shopManager; }
    const Ptr<TalentsManager>& GetTalentsManager() const { return talentsManager; }
    const Ptr<ScheduleManager>& GetScheduleManager() const { return scheduleManager; }
    const Ptr<EventsManager>& GetEventsManager() const { return eventsManager; }
    const Ptr<WeeklyTournamentManager>& GetWeeklyTournamentManager() const { return weeklyTournamentManager; }
    const Ptr<BattlePassManager>& GetBattlePassManager() const { return battlePassManager; }
    const Ptr<TokenPoolManager>& GetTokenPoolManager() const { return tokenPoolManager; }
    const Ptr<QuestManager>& GetQuestManager() const { return questManager; }
    const Ptr<MailManager>& GetMailManager() const { return mailManager; }
    const Ptr<PromoCodeManager>& GetPromoCodeManager() const { return promoCodeManager; }
    const Ptr<GuildManager>& GetGuildManager() const { return guildManager; }
    const Ptr<LeaderboardManager>& GetLeaderboardManager() const { return leaderboardManager; }

    // The command pipeline (PlayerManager.Pipeline.cpp).

    /// For the feature managers. `errorCode` is shown if the command cannot be sent.
    void CallUpdateCommand(const std::string& command, bool shouldBlockOtherCommands,
                           const Dict& commandParams, const std::string& errorCode, ReplyCallback onComplete);
    /// The task never succeeds after a control reply or a failed call.
    Task<Dict> QueueUpdateAsync(std::string functionName, Dict requestData, QueueUpdateOptions options);
    bool AreCommandsPending() const { return sendQueueSize > 0; }

    // The document and the server's clock (PlayerManager.Document.cpp).

    /// Neither callback runs on a control reply.
    void RetrievePlayerData(Action onComplete, MessageCallback onFailure);
    void ProcessRetrievedPlayerData(const Dict& retrievedData, Action onComplete, MessageCallback onFailure);
    /// Since the Unix epoch.
    double ServerTimeInSeconds() const;
    /// To the whole second.
    DateTime ServerTime() const;
    double ConvertTimeToSecondsRemaining(double time) const { return time - ServerTimeInSeconds(); }
    /// The server's clock as the last fetched document gave it.
    double GetLastTimeFromServerSeconds() const { return LastTimeFromServerSeconds; }
    void ShowPopups(PopupLocation location);
    void GetAllPopups(Action onComplete = {});

    // The player's own commands (PlayerManager.Commands.cpp). One that finds nothing to change sends nothing
    // and, unless it says otherwise, does not complete.

    void ForceMatchTicket(const std::string& mapName, const std::string& matchmakeType,
                          Callback<void(bool)> onComplete);
    /// The reply holds "listFull" when either list had no room, "invalidCode" for an invitation that leads
    /// nowhere, and "alreadyFriends" for one between friends.
    void AcceptFriendInvite(const std::string& inviteCode, ReplyCallback onSuccess, Action onFailure);
    void GetFriendInvite(MessageCallback onComplete);
    void RemoveFriend(const std::string& friendUid, Action onComplete);
    void MarkPromptToRateSeen(Action onComplete = {});
    void MarkTierSeen(int tier, Action onComplete = {});
    void RetrieveShopData(ReplyCallback onComplete);
    void MarkShopSeen(const std::vector<std::string>& bundleIds, Action onComplete = {});
    void RetrieveVideoRewardData(ReplyCallback onComplete);
    /// Completes at once for the present name.
    void UpdateNickname(const std::string& nickname, Action onComplete, Action onError, Action onCooldown);
    void EquipWeapon(const std::string& weaponId, Action onComplete = {});
    void EquipEmote(int slot, const Asset<CosmeticSO>& emote, Action onComplete = {});
    void EquipOutfit(const Asset<CosmeticSO>& cosmetic, Action onComplete = {});
    void DisableTimedCosmetic(bool disabled, const Asset<TimedCosmeticSO>& timedCosmetic,
                              Action onComplete = {});
    /// Completes at once for a weapon that was seen before.
    void MarkGearSeen(const Asset<WeaponSO>& weaponConfig, Action onComplete = {});
    // These two do nothing outside development builds.
    void DebugAction(const std::string& action, const std::string& param);
    void DebugSimulatMatch(bool didWin, MessageCallback onComplete);

    // Commands that grant or spend, and their records (PlayerManager.Rewards.cpp).

    void RewardVictoryVideoWatch(const Asset<IAwardable>& reward, int quantity, Action onComplete);
    void RewardProgressiveVideoWatch(int rewardNdx, const Asset<IAwardable>& reward, int quantity,
                                     Action onComplete);
    void CollectFreeItem(int sectionId, int slotId, const Asset<IAwardable>& reward, int quantity,
                         Action onComplete);
    void PurchaseShopItem(int sectionId, int slotId, const Asset<IAwardable>& reward, int quantity,
                          const Asset<CurrencySO>& currency, int amount, Action onComplete);
    void CollectStep(const Asset<RewardRowListSO>& rewardRowList, const RewardStep& stepConfig,
                     Action onComplete);
    void UpgradeGear(const Asset<CostsConfigSO>& costConfig, const Asset<WeaponSO>& weaponConfig,
                     Action onComplete, XpCallback onXPGrant);
    /// Changes only the local document.
    void GrantPlayerXp(int xpToAdd, const XpCallback& onXPGrant);

    static std::string NewTransactionId();
    static void RaiseResourceUpdatedEvent(const ResourceSource& source, const IAwardable& resource,
                                          int delta);
    /// Records how the reply's resources differ from the document's, so call it before merging them.
    void raiseEventsForResourceDeltas(const ResourceSource& source, const Dict& newData) const;
    /// Records the differences, then takes over the resources that the reply carries. Raises no event.
    void HandleLootRewardResponse(const ResourceSource& source, const Dict& newData);
    void HandlePredictiveCurrencySpend(const ShopCost& cost);
    /// The records of a confirmed upgrade of a weapon or talent: what it cost, and the XP that it earned.
    void RecordUpgradeCosts(const ResourceSource& source, const IAwardable& item,
                            const UpgradeStep& step) const;
    void RecordXpEarned(const ResourceSource& source, int xp, int playerLevelBefore) const;

    // The account (PlayerManager.Account.cpp). PlayerAuthManager drives these.

    bool IsLoggedInAsPCGId() const;
    std::string GetPCGIdEmail() const;
    void ReloginEmail(const std::string& email, const std::string& persistentAuthToken,
                      ReplyCallback onComplete);
    void GenerateLoginEmail(const std::string& email, ReplyCallback onComplete);
    void GenerateLinkEmail(const std::string& email, bool newsOk, ReplyCallback onComplete);
    void LinkEmail(const std::string& linkCode, const std::string& email, ReplyCallback onComplete);
    void LoginEmail(const std::string& linkCode, const std::string& email, ReplyCallback onComplete);
    void MarkUserForDeletion(Action onComplete = {});
    void DeleteUser();
    void InitializeAuthListener();
    void RemoveAuthListener();
    /// At a sign-out, while the game reloads: what this player has not sent yet would go out for nobody, so
    /// it goes nowhere.
    void EndSession();
    void SetAuthAndUser(Ptr<AuthUser> signedIn);

    // Definitions by name (PlayerManager.Queries.cpp). An unknown name gives none.

    Asset<GlobalConfigSO> GetGlobalConfig() const;
    Asset<PlayerConfigSO> GetPlayerConfig() const;
    Asset<CustomMatchesSO> GetCustomMatchesConfig() const;
    Asset<BattlePassGlobalConfigSO> GetBattlePassGlobalConfig() const;
    Asset<CurrencySO> GetCurrencyByName(std::string_view name) const;
    std::vector<Asset<CurrencySO>> GetCurrenciesByWalletSetName(std::string_view setName) const;
    Asset<WeaponSO> GetWeaponConfigById(std::string_view name) const;
    Asset<TalentSO> GetTalentConfigById(std::string_view name) const;
    Asset<StatusEffectSO> GetStatusEffectById(std::string_view name) const;
    Asset<CosmeticSO> GetCosmeticByName(std::string_view name) const;
    Asset<TimedCosmeticSO> GetTimedCosmeticByName(std::string_view name) const;
    Asset<TierMapSO> GetMapSOFromName(std::string_view name) const;
    Asset<RewardSO> GetRewardConfig(std::string_view name) const;
    Asset<IDisplayableRewardLoadable> GetDisplayableRewardLoadable(std::string_view itemType,
                                                                   std::string_view itemName) const;
    Ptr<LoadedWeapon> GetLoadedWeaponById(std::string_view name) const;

    // Tiers, numbered from 1, and their reward roads.

    Asset<TierSO> GetTierSOFromTier(int tier) const;
    std::optional<int> TryGetTierFromTierSO(const Asset<TierSO>& tier) const;
    int GetCurrentTier() const;
    int GetCurrentTierHighest() const;
    Asset<TierSO> GetCurrentTierSO() const { return GetTierSOFromTier(GetCurrentTier()); }
    bool IsMaxTier() const;
    bool ShouldShowTierUp() const;
    int GetTrophies() const;
    int GetTrophiesHighest() const;
    int GetMaxTrophies() const;
    int GetTierMatchCount() const;
    int GetProgressForStep(const RewardRowListSO& road, const RewardStep& step, int tier) const;
    /// From 0 to 1; it starts at one half between steps of different objectives.
    float GetProgressPercentBetweenSteps(const RewardStep& lower, const RewardRowListSO& road,
                                         const RewardStep& step, int tier) const;
    bool IsStepComplete(const RewardRowListSO& road, const RewardStep& step, int tier) const;
    bool HasCollectedStepReward(const RewardRowListSO& road, const RewardStep& step) const;
    bool HasCollectedAnyStepReward() const;

    // The wallet, cosmetics, the shop and other players.

    int GetCurrencyAmount(std::string_view currencyName) const;
    int GetCurrencyAmount(const Asset<CurrencySO>& currency) const;
    bool CanAffordAmount(std::string_view currencyName, int amount) const;
    bool CanAffordAmount(const Asset<CurrencySO>& currency, int amount) const;
    Asset<CosmeticSO> GetCurrentCosmeticForType(std::string_view slotType) const;
    /// By slot; none in an empty one.
    std::vector<Asset<CosmeticSO>> GetCurrentEmotes() const;
    bool IsCosmeticUnlocked(const Asset<CosmeticSO>& cosmetic) const;
    /// The rarest first, then by name.
    std::vector<Asset<CosmeticSO>> GetUnlockedCosmetics(std::string_view category) const;
    std::optional<Dict> GetTimedCosmeticState(std::string_view name) const;
    // One that is not owned counts as both.
    bool IsTimedCosmeticDisabled(std::string_view name) const;
    bool IsTimedCosmeticExpired(std::string_view name) const;
    std::vector<Asset<TimedCosmeticSO>> GetOwnedTimedCosmetics() const;
    /// The first crown, in the order of the root content's timed cosmetics, that has not expired.
    Asset<TimedCosmeticSO> GetCurrentCrownOwnership() const;
    /// The current crown's cosmetic, unless the player has put it away.
    Asset<CosmeticSO> GetCurrentAttachmentCosmetic() const;
    bool IsShopNew() const;
    bool AreBundlesNew() const;
    int GetEarnedVideoRewardNdx() const;
    std::string GetNickname() const;
    float GetMatchmakeTimeout() const;
    double CreatedTimeHoursAgo() const;
    std::vector<std::string> GetRecentlyPlayedPlayers() const;
    std::vector<std::string> GetSuggestedPlayers() const;

    // Levels, gear and what they add up to (PlayerManager.Stats.cpp).

    int GetPlayerLevel() const;
    int GetPlayerXP() const;
    bool IsMaxPlayerLevel() const;
    /// 0 at the last level.
    int GetPlayerXPToNextLevel() const;
    int GetPlayerBaseDamageForLevel(int level) const;
    int GetPlayerBaseHealthForLevel(int level) const;
    int GetPlayerBaseArmorForLevel(int level) const;
    int GetPlayerBaseDamage() const { return GetPlayerBaseDamageForLevel(GetPlayerLevel()); }
    int GetPlayerBaseHealth() const { return GetPlayerBaseHealthForLevel(GetPlayerLevel()); }
    int GetPlayerBaseArmor() const { return GetPlayerBaseArmorForLevel(GetPlayerLevel()); }
    std::string GetCurrentEquippedWeapon() const;
    Asset<WeaponSO> GetCurrentEquippedWeaponSO() const;
    int GetCurrentWeaponDamage() const;
    int GetCurrentWeaponHealth() const;
    int GetCurrentWeaponArmor() const;
    // The document's own entry, or a default that is not stored for an item never granted.
    Dict GetWeaponState(std::string_view name) const;
    Dict GetTalentState(std::string_view name) const;
    bool IsWeaponNew(std::string_view name) const { return !GetWeaponState(name).GetBool("seen", true); }
    bool IsTalentNew(std::string_view name) const { return !GetTalentState(name).GetBool("seen", true); }
    int CountOwnedWeapons() const;
    int SeenWeaponCount() const;
    int GetWeaponLevelMax() const;
    int GetTalentLevelMax() const;
    int GetWeaponCardCost(int level) const;
    int GetTalentLevelCost(int level) const;
    bool CanUpgradeWeapon(const Asset<WeaponSO>& weapon) const;
    bool CanUpgradeTalent(const Asset<TalentSO>& talent) const;
    bool CanUptierWeapon(const Asset<WeaponSO>& weapon) const;
    // What the equipped talents add, as fractions.
    float GetBonusAutoDamagePercent() const;
    float GetBonusAbilityDamagePercent() const;
    float GetBonusHealthPercent() const;
    float GetBonusArmorPercent() const;
    int GetTotalDamage() const;
    int GetTotalHealth() const;
    int GetTotalArmor() const;

private:
    /// A command that was accepted and is not answered yet.
    struct Command {
        std::string FunctionName;
        bool IsBlocking = false;
        Dict Data;
        ReplyCallback OnComplete;
        /// A failed call is put down to the connection, whatever its cause.
        bool NetworkError = false;
        /// In the order in which commands are issued, and in which they start.
        std::int64_t Number = 0;
        std::int64_t StartNumber = 0;
    };

    /// A spend that the client made ahead of its command. A reply to a command that the backend ran before
    /// that one does not hold it yet.
    /// Spends the amount now; the next command issued is the one that tells the backend.
    void PredictSpend(const std::string& currency, int amount);
    /// The reply with the spends that it cannot hold yet taken from its wallet.
    Dict WithUnconfirmedSpends(const Dict& reply) const;

    struct UnconfirmedSpend {
        std::string Currency;
        int Amount = 0;
        /// The command that makes it.
        std::int64_t Command = 0;
    };

    /// A reward as it was applied locally.
    struct Grant {
        Asset<IAwardable> Reward;
        int Quantity = 0;
        /// False when only the reply tells what was granted.
        bool IsSimple = false;
    };

    static constexpr double kReadinessPollSeconds = 0.1;

    void OnCreate() override;
    void Update() override;
    void OnApplicationPause(bool isPaused) override { Pause(isPaused); }

    void InitializeRemoteConfig();
    Routine StartHeadless();
    Task<> LoadUIConfig();
    Task<> LoadContentRoot();
    void handlePostUserInitialization();
    Task<> handlePostConfigAndPlayerInitialization(Dict retrievedData);

    bool checkInitialized(const Action& headlessCallback) const;
    Dict WithRemoteVars(const Dict& request) const;
    void SendBlocking(std::string functionName, Dict request, ReplyCallback onComplete);
    void SendAtOnce(std::string functionName, Dict request, ReplyCallback onComplete);
    void callUpdateFunction(Command command);
    void processNextCommand();
    void StartCommand(Command command);
    Task<Value> CallBackend(const std::string& functionName, const Dict& request) const;
    void FinishCommand(const Command& command, const Task<Value>& call);

    void AdoptPlayerData(const Dict& retrievedData);
    void ReportUserProperties() const;
    void ReportCurrentWeapon() const;
    void ProcessRetrievedShopData(const Dict& retrievedData);
    Routine ensureConfigLoad(Dict retrievedData, Action onComplete, MessageCallback onFailure);
    Task<> ShowPopupsAsync(PopupLocation location);
    Dict ShopState() const { return GetRawData().EnsureDict("shop"); }

    Grant ApplyGrant(const Asset<IAwardable>& reward, int quantity);
    void ConfirmGrant(const Grant& grant, const ResourceSource& source, const Dict& reply);
    void SendVideoWatch(const std::string& functionName, const Dict& request, const Grant& grant,
                        std::optional<int> rewardNdx, Action onComplete);
    void SendShopPurchase(int sectionId, int slotId, ReplyCallback onReply);
    void ConfirmGearUpgrade(const Asset<WeaponSO>& weapon, const UpgradeStep& step, int playerLevelBefore,
                            const Dict& reply) const;

    void AuthStateChanged();
    float getBonusPercentIncreaseForType(const std::type_info& perkKind) const;

    std::optional<Dict> rawPlayerData;
    Ptr<AuthUser> user;
    std::string overrideUID;
    Task<> uiConfigLoadHandle;
    Task<> contentRootLoadHandle;
    DateTime lastPauseTime = Time::UtcNow();
    double LastTimeFromServerSeconds = 0;
    double timeWhenLastGotServerTime = Time::Real();
    std::string shopVersion;
    std::string videoRewardsVersion;

    /// The blocking commands that have not started.
    std::deque<Command> commandQueue;
    std::int64_t commandsIssued = 0;
    std::int64_t commandsStarted = 0;
    /// The start number of each command under way that has unconfirmed spends.
    std::map<std::int64_t, std::int64_t> commandStarts;
    std::vector<UnconfirmedSpend> unconfirmedSpends;
    /// The start number of the command whose reply is being handled.
    std::int64_t replyingCommandStart = 0;
    /// Queued or in flight.
    int sendQueueSize = 0;
    bool isSessionOver = false;
    /// A failed call never leaves this count, so the queue stalls until the reload brings a new service.
    int commandsInProgress = 0;
    bool networkWaitShown = false;

    PerfAnalysisManager perfAnalysisManager;
    Ptr<PlayerRuntimeDataCache> runtimeDataCache;
    Ptr<RemoteConfigManager> remoteConfigManager;
    Ptr<NotificationsManager> notificationsManager;
    Ptr<ShardingManager> shardingManager;
    Ptr<PopupsManager> popupsManager;
    Ptr<DailyRewardManager> dailyRewardManager;
    Ptr<LocalNotificationScheduler> localNotifScheduler;
    Ptr<ShopManager> shopManager;
    Ptr<TalentsManager> talentsManager;
    Ptr<ScheduleManager> scheduleManager;
    Ptr<EventsManager> eventsManager;
    Ptr<WeeklyTournamentManager> weeklyTournamentManager;
    Ptr<BattlePassManager> battlePassManager;
    Ptr<TokenPoolManager> tokenPoolManager;
    Ptr<QuestManager> questManager;
    Ptr<MailManager> mailManager;
    Ptr<PromoCodeManager> promoCodeManager;
    Ptr<GuildManager> guildManager;
    Ptr<LeaderboardManager> leaderboardManager;
};

}  // namespace vm
