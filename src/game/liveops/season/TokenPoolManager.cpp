/*
 * Keeps a pool of tokens that grows by a fixed amount per interval up to a maximum, and shows it
 * in a widget. CatchUpTokenPool() does the arithmetic on the stored record, and TokenPoolManager
 * supplies the config, the record and the server time. The getters return what is stored, so
 * UpdatePool() has to run first for a current number. The widget does this in RefreshTokens(),
 * then redraws its countdown once a minute and reads the pool again some time after an increment
 * falls due.
 */
#include "game/liveops/season/TokenPoolManager.h"

#include "core/Text.h"
#include "engine/ui/Label.h"
#include "game/foundation/AnalyticsManager.h"
#include "game/foundation/content/VaultmarchConfigRootSO.h"
#include "game/foundation/ui/OptionalWidgets.h"
#include "game/foundation/util/GameUtils.h"
#include "game/player/PlayerManager.h"

namespace vm {
namespace {

constexpr const char* kPoolKey = "tokenPool";

// 120 minutes give 7200 seconds.
double IntervalSeconds(const TokenPoolConfigSO& config) {
    return config.poolIncrementIntervalMinutes * 60.0;
}

}  // namespace

// With a maximum of 200, 20 tokens per 7200 seconds, a pool of 150, nextAt 1000 and now 10000, two
// increments are due: the pool becomes 190 and nextAt 15400. An increment due exactly at `now`
// waits for a later call.
int CatchUpTokenPool(const TokenPoolConfigSO& config, const Dict& record, double now) {
    const int stored = record.GetInt("pool");
    int pool = stored;
    double nextAt = record.GetDouble("nextAt");
    while (nextAt < now && pool < config.maxPoolSize) {
        pool += config.poolIncrementAmount;
        nextAt += IntervalSeconds(config);
    }
    // The last increment can overshoot, as from 190 to 210, and is cut back to the maximum.
    pool = std::min(pool, config.maxPoolSize);
    // A pool that was already full skips the loop and keeps its old nextAt, even one in the past.
    if (pool != stored) record.SetAll({{"pool", pool}, {"nextAt", nextAt}});
    return pool;
}

VM_DESCRIBE(TokenPoolConfigSO, PCGSerializedAsset) {
    VM_FIELDS(maxPoolSize, poolIncrementAmount, poolIncrementIntervalMinutes);
}

TokenPoolManager::TokenPoolManager(const VaultmarchConfigRootSO& dungeonConfig, Dict playerData)
    : dungeonConfig(&dungeonConfig), playerData(std::move(playerData)) {}

const TokenPoolConfigSO& TokenPoolManager::Config() const {
    return *dungeonConfig->tokenPool;
}

Dict TokenPoolManager::Record() const {
    // A player without a record starts with a full pool. The nextAt of 0 adds nothing then, since
    // a full pool takes no increments.
    if (!playerData[kPoolKey].IsDict())
        playerData.Set(kPoolKey, Dict{{"pool", Config().maxPoolSize}, {"nextAt", 0}});
    return playerData.GetDict(kPoolKey);
}

int TokenPoolManager::GetCurrentTokens() const {
    // The number as last written; increments that fell due since are missing until UpdatePool()
    // runs.
    return Record().GetInt("pool");
}

int TokenPoolManager::GetMaxTokenPoolSize() const {
    return Config().maxPoolSize;
}

int TokenPoolManager::GetPoolIncrementAmount() const {
    return Config().poolIncrementAmount;
}

double TokenPoolManager::GetTimeToNextToken() const {
    return Record().GetDouble("nextAt");
}

bool TokenPoolManager::AreTokensFull() const {
    return GetCurrentTokens() >= GetMaxTokenPoolSize();
}

double TokenPoolManager::GetSecondsToFullTokens() const {
    const int pool = GetCurrentTokens();
    if (pool == GetMaxTokenPoolSize()) return 0;
    // Rounds down because the first increment comes at nextAt itself. From 150 to 200 by 20 gives
    // 50 / 20 = 2, so the pool is full two intervals after nextAt, with the third increment. The
    // division relies on an increment above 0.
    const int increments = (GetMaxTokenPoolSize() - pool) / GetPoolIncrementAmount();
    return GetTimeToNextToken() + increments * IntervalSeconds(Config());
}

void TokenPoolManager::UpdatePool() const {
    const int pool = CatchUpTokenPool(Config(), Record(), PlayerManager::inst->ServerTimeInSeconds());
    AnalyticsManager::SetUserProperty("token_pool", std::to_string(pool));
}

// The widget.

VM_DESCRIBE(TokenPoolUIController, PCGBehaviour) {
    VM_FIELDS(CurrentTokensTexts, TokenIncrementAmoutTexts, MaxTokensTexts, NextTokensAtTexts, OnTokensFull,
              OnTokensSomeUsed, OnTokensExhausted);
}

void TokenPoolUIController::OnCreate() {
    const Ptr<TokenPoolManager>& pool = PlayerManager::inst->GetTokenPoolManager();
    ShowNumber(TokenIncrementAmoutTexts, pool->GetPoolIncrementAmount());
    ShowNumber(MaxTokensTexts, pool->GetMaxTokenPoolSize());
    // Must come before RefreshCountdown(), which reads the nextTokenAtTime set here.
    RefreshTokens();
    RefreshCountdown();
}

void TokenPoolUIController::RefreshTokens() {
    const Ptr<TokenPoolManager>& pool = PlayerManager::inst->GetTokenPoolManager();
    // Catches up first, so that the count and the next time read below belong together.
    pool->UpdatePool();
    const int tokens = pool->GetCurrentTokens();
    ShowNumber(CurrentTokensTexts, tokens);
    hasMaxTokens = false;
    nextTokenAtTime = pool->GetTimeToNextToken();
    // Exactly one of the three events fires on each refresh. Only a full pool sets hasMaxTokens,
    // which stops the countdown in Update().
    if (tokens == 0) {
        OnTokensExhausted.Invoke();
    } else if (tokens != pool->GetMaxTokenPoolSize()) {
        OnTokensSomeUsed.Invoke();
    } else {
        OnTokensFull.Invoke();
        hasMaxTokens = true;
    }
}

void TokenPoolUIController::RefreshCountdown() const {
    // Turns negative once the increment is due, because Update() waits out kRereadDelaySeconds
    // before it reads the pool again.
    const double remaining = nextTokenAtTime - PlayerManager::inst->ServerTimeInSeconds();
    for (const Ref<Label>& text : NextTokensAtTexts)
        ShowText(text, GameUtils::SpanToTimeStringWithSoon(remaining));
}

void TokenPoolUIController::Update() {
    const PlayerManager& player = *PlayerManager::inst;
    if (player.GetCurrentTier() < 2 || hasMaxTokens) return;
    const double now = player.ServerTimeInSeconds();
    const auto minute = static_cast<std::int64_t>(now / 60);
    // Redraws when the server clock enters a new minute, not on every frame. lastMinute starts at
    // -1, so the first pass always draws.
    if (minute != lastMinute) {
        lastMinute = minute;
        RefreshCountdown();
    }
    // With nextTokenAtTime 1000 the pool is read again after 1120. Catching up then either moves
    // the next time to now or later or fills the pool, so this does not repeat on every frame.
    if (now - kRereadDelaySeconds > nextTokenAtTime) RefreshTokens();
}

}  // namespace vm
