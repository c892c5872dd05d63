/*
 * Decides which players a bundle is offered to and when the offer ends. Each rule type tests one
 * side of a BundleAudience, such as platform, tier, trophies, account age, date or payments.
 * BundleConfigSO combines its rules with a logical and, and takes the earliest of their deadlines
 * as the expiry. The describe blocks list the fields of the rules and of the two assets.
 */
#include "game/economy/BundleConfigSO.h"

namespace vm {

/// For the players of one store platform.
struct PlatformRule : BaseBundleRule {
    std::string platform;

    std::string_view type() const override { return "platform"; }
    // An exact comparison, so a difference in case alone is enough to refuse.
    bool Admits(const BundleAudience& audience) const override { return audience.Platform == platform; }
};

/// For a range of trophy tiers.
struct TierRangeRule : BaseBundleRule {
    int minTier = 1;
    int maxTier = 10;

    std::string_view type() const override { return "tierrange"; }
    bool Admits(const BundleAudience& audience) const override {
        // Both ends belong to the range: with the defaults, tiers 1 and 10 are in and 11 is out. A
        // minimum above the maximum admits nobody.
        return audience.Tier >= minTier && audience.Tier <= maxTier;
    }
};

/// From a trophy tier on.
struct MinTierRule : BaseBundleRule {
    int minTier = 1;

    std::string_view type() const override { return "mintier"; }
    bool Admits(const BundleAudience& audience) const override { return audience.Tier >= minTier; }
};

/// For a range of trophy counts.
struct TrophyRangeRule : BaseBundleRule {
    int minTrophy = 0;
    int maxTrophy = 100;

    std::string_view type() const override { return "trophyrange"; }
    bool Admits(const BundleAudience& audience) const override {
        // Inclusive at both ends, so by default 100 trophies pass and 101 do not.
        return audience.Trophies >= minTrophy && audience.Trophies <= maxTrophy;
    }
};

/// From a trophy count on.
struct MinTrophyRule : BaseBundleRule {
    // With this default a player without trophies is refused.
    int minTrophy = 1;

    std::string_view type() const override { return "mintrophy"; }
    bool Admits(const BundleAudience& audience) const override { return audience.Trophies >= minTrophy; }
};

/// For accounts that are at least so many hours old.
struct TimeSinceStartRule : BaseBundleRule {
    float hours = 48;

    std::string_view type() const override { return "timesincestart"; }
    bool Admits(const BundleAudience& audience) const override {
        // The hours are turned into seconds: the default 48 gives 172800, and an account of
        // exactly that age passes. Fractions work too, 0.5 being 1800 seconds.
        return audience.Now.SecondsSince(audience.Start) >= hours * 3600.0;
    }
};

/// Up to a date.
struct UntilDateRule : BaseBundleRule {
    /// In seconds since the Unix epoch; 26 December 2020 unless authored.
    std::int64_t dateUTC = 1608940800;

    std::string_view type() const override { return "untildate"; }
    // Deadline below always returns a value, so it can be dereferenced unchecked. The moment of
    // the deadline itself still passes.
    bool Admits(const BundleAudience& audience) const override { return audience.Now <= *Deadline(); }
    std::optional<DateTime> Deadline() const override { return DateTime::FromDocumentTime(dateUTC); }
};

/// For those who have paid, or for those who have not.
struct HasMonetizedRule : BaseBundleRule {
    bool monitized = true;

    std::string_view type() const override { return "hasmonitized"; }
    bool Admits(const BundleAudience& audience) const override {
        // The two sides are compared as booleans: with monitized true a total above 0 passes, and
        // with it false only a total of 0 or less does.
        return (audience.Monetization > 0) == monitized;
    }
};

/// For those who have paid at least so much.
struct MinMonetizationRule : BaseBundleRule {
    // At 0 this also admits players who have paid nothing.
    float minValue = 0;

    std::string_view type() const override { return "minmonitization"; }
    bool Admits(const BundleAudience& audience) const override { return audience.Monetization >= minValue; }
};

/// For those whose payments lie in a range.
struct MonetizationRangeRule : BaseBundleRule {
    // The range includes both ends, so the defaults take in players who have paid nothing as well
    // as those at exactly 100.
    float minValue = 0;
    float maxValue = 100;

    std::string_view type() const override { return "monitizationrange"; }
    bool Admits(const BundleAudience& audience) const override {
        return audience.Monetization >= minValue && audience.Monetization <= maxValue;
    }
};

VM_DESCRIBE_RECORD(BaseBundleRule) {}
VM_DESCRIBE(PlatformRule, BaseBundleRule) {
    VM_FIELDS(platform);
}
VM_DESCRIBE(TierRangeRule, BaseBundleRule) {
    VM_FIELDS(minTier, maxTier);
}
VM_DESCRIBE(MinTierRule, BaseBundleRule) {
    VM_FIELDS(minTier);
}
VM_DESCRIBE(TrophyRangeRule, BaseBundleRule) {
    VM_FIELDS(minTrophy, maxTrophy);
}
VM_DESCRIBE(MinTrophyRule, BaseBundleRule) {
    VM_FIELDS(minTrophy);
}
VM_DESCRIBE(TimeSinceStartRule, BaseBundleRule) {
    VM_FIELDS(hours);
}
VM_DESCRIBE(UntilDateRule, BaseBundleRule) {
    VM_FIELDS(dateUTC);
}
VM_DESCRIBE(HasMonetizedRule, BaseBundleRule) {
    VM_FIELDS(monitized);
}
VM_DESCRIBE(MinMonetizationRule, BaseBundleRule) {
    VM_FIELDS(minValue);
}
VM_DESCRIBE(MonetizationRangeRule, BaseBundleRule) {
    VM_FIELDS(minValue, maxValue);
}

VM_DESCRIBE(BundleConfigSO, PCGSerializedAsset) {
    VM_FIELDS(bundleId, hidden, item, purchaseLimit, itemTemplate, cost, rules);
}

VM_DESCRIBE(ReofferConfigSO, PCGSerializedAsset) {
    VM_FIELDS(bundles);
}

bool BundleConfigSO::IsOfferedTo(const BundleAudience& audience) const {
    // The hidden flag outweighs every rule. A bundle without rules is offered to everyone, and the
    // test stops at the first rule that refuses. The list must hold no null entries, as each one
    // is dereferenced.
    return !hidden && std::ranges::all_of(rules, [&](const auto& rule) { return rule->Admits(audience); });
}

// Empty when no rule sets a deadline. The hidden flag and the audience play no part here.
std::optional<DateTime> BundleConfigSO::ExpiresAt() const {
    std::optional<DateTime> earliest;
    for (const Ptr<BaseBundleRule>& rule : rules) {
        const std::optional<DateTime> deadline = rule->Deadline();
        // The earliest date wins because every rule has to admit the player: with deadlines on the
        // 20th and the 26th, the offer is over after the 20th.
        if (deadline && (!earliest || *deadline < *earliest)) earliest = deadline;
    }
    return earliest;
}

}  // namespace vm
