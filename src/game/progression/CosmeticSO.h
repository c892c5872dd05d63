#pragma once

#include "game/economy/RewardDefinition.h"

namespace vm {

class CosmeticSO;
class TimedCosmeticSO;
enum class AttachPointReferenceLocation;

/// A cosmetic with its icon.
class LoadedCosmetic : public LoadedRewardOf<CosmeticSO> {};
/// A timed cosmetic with its icon.
class LoadedTimedCosmetic : public LoadedRewardOf<TimedCosmeticSO> {};

/// Something to wear or to show in a match. The player owns those listed in "cosmetics"[category].
class CosmeticSO : public DisplayableRewardDefinition, public IRuntimeLoadable<LoadedCosmetic> {
public:
    static constexpr const char* kHead = "Head";
    static constexpr const char* kBody = "Body";
    static constexpr const char* kTrail = "Trail";
    static constexpr const char* kEmote = "Emote";
    static constexpr const char* kAttachment = "Attachment";
    static constexpr std::array<const char*, 5> Categories{kHead, kBody, kTrail, kEmote, kAttachment};
    /// The terms of the categories, in their order.
    static constexpr std::array<const char*, 5> CategoryTerms{
        "cosmetics_header_head", "cosmetics_header_body", "cosmetics_header_trail", "item_type_emote_label",
        "item_type_attachment_label"};

    CosmeticSO();

    std::string category = kHead;
    int rarity = 1;
    /// A cosmetic without one puts nothing on the character.
    Template<GameObject> cosmeticTemplate;
    /// In seconds; 0 or less means the default.
    float emoteLifetime = 5;
    AttachPointReferenceLocation emoteAttachPoint;
    /// The outfit piece that carries an attachment, and the point on it.
    std::string attachmentCategory = kHead;
    std::string attachTransformId;
    // Where the attachment goes when the piece has no such point.
    Vec3 attachmentFallbackPosition{0};
    Vec3 attachmentFallbackRotation{0};
    Vec3 attachmentFallbackScale{1};

    bool IsOwnedBy(const Dict& player) const;
    /// It is owned at most once.
    void GiveTo(const Dict& player) const;

    /// Empty for an unknown category.
    std::string displayType() const override;
    std::string analyticsType() const override { return category; }
    int displayRarity() const override { return rarity; }
    int progressCurrent() const override { return 0; }
    bool isOwned() const override;
    bool award(const Dict& stateData, int count, Action onComplete) const override;

    Task<Ptr<LoadedCosmetic>> LoadAsync() const override;
    Task<Ptr<ILoadedDisplayableReward>> LoadDisplayableRewardAsync() const override;
};

/// A cosmetic that is owned until the time in "timedCosmetics"[name]["expireAt"], such as a crown.
class TimedCosmeticSO : public DisplayableRewardDefinition, public IRuntimeLoadable<LoadedTimedCosmetic> {
public:
    /// Shown as its kind.
    Term title;
    Asset<CosmeticSO> cosmetic;
    /// For how many seconds the backend grants it.
    float expireDuration = 0;

    std::string displayType() const override { return title.Translate(); }
    std::string analyticsType() const override { return "TimedCosmetic"; }
    int displayRarity() const override { return cosmetic->rarity; }
    int progressCurrent() const override { return 0; }
    bool isOwned() const override;
    /// Leaves the document alone: the backend's reply brings the expiry.
    bool award(const Dict& stateData, int count, Action onComplete) const override;

    Task<Ptr<LoadedTimedCosmetic>> LoadAsync() const override;
    Task<Ptr<ILoadedDisplayableReward>> LoadDisplayableRewardAsync() const override;
};

}  // namespace vm
