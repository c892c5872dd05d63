// The pool lives in the player document under "tokenPool", which a read creates when it is missing. The
// backend fills the pool and takes the tokens of matches from it; the client only catches up the increments
// that fell due since the document was fetched.
#pragma once

#include "game/foundation/PCGBehaviour.h"

namespace vm {

class Label;
class VaultmarchConfigRootSO;

/// How big the token pool is and how fast it refills.
class TokenPoolConfigSO : public PCGSerializedAsset {
public:
    int maxPoolSize = 200;
    /// Must be above 0.
    int poolIncrementAmount = 20;
    int poolIncrementIntervalMinutes = 120;
};

/// Adds the increments that fell due by `now` (epoch seconds) to a pool record {"pool", "nextAt"}, never past
/// the maximum, and writes the record when the pool changed. Gives the pool. The backend fills it the same
/// way.
int CatchUpTokenPool(const TokenPoolConfigSO& config, const Dict& record, double now);

/// The store of season pass tokens that refills over time.
class TokenPoolManager : public Object {
public:
    TokenPoolManager(const VaultmarchConfigRootSO& dungeonConfig, Dict playerData);

    int GetCurrentTokens() const;
    int GetMaxTokenPoolSize() const;
    int GetPoolIncrementAmount() const;
    /// Epoch seconds of the next increment.
    double GetTimeToNextToken() const;
    bool AreTokensFull() const;
    /// Epoch seconds at which the pool is full; 0 when it is full now. On an exact multiple of the increment
    /// this counts one interval more than it takes.
    double GetSecondsToFullTokens() const;
    /// Adds the increments that are due by now.
    void UpdatePool() const;

private:
    const TokenPoolConfigSO& Config() const;
    Dict Record() const;

    Asset<VaultmarchConfigRootSO> dungeonConfig;
    Dict playerData;
};

/// The token pool's counter in the menus.
class TokenPoolUIController : public PCGBehaviour {
public:
    using Labels = std::vector<Ref<Label>>;

    Labels CurrentTokensTexts;
    Labels TokenIncrementAmoutTexts;
    Labels MaxTokensTexts;
    Labels NextTokensAtTexts;
    BetterEvent OnTokensFull;
    BetterEvent OnTokensSomeUsed;
    BetterEvent OnTokensExhausted;

private:
    /// How long after an increment fell due the pool is read again, so that the backend has added it.
    static constexpr double kRereadDelaySeconds = 120;

    void OnCreate() override;
    void Update() override;
    void RefreshTokens();
    void RefreshCountdown() const;

    std::int64_t lastMinute = -1;
    bool hasMaxTokens = false;
    double nextTokenAtTime = 0;
};

}  // namespace vm
