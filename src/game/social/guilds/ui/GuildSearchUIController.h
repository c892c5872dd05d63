// The search for a guild: by name or id, and by the trophies that a guild asks for at least. It searches by
// itself once, when first shown; after that only when asked with other parameters.
#pragma once

#include "engine/scene/BetterEvent.h"
#include "game/foundation/PCGBehaviour.h"

namespace vm {

class Button;
class GuildLocationSelectionUIController;
class GuildRosterUIController;
class GuildVisibilitySelectionUIController;
class GuildSummaryData;
class Image;
class InputField;
class Label;
class LoadedGuildSummaryData;
class ObjectPool;
class ViewUIController;

/// One guild found.
class GuildSummaryItemUIController : public PCGBehaviour {
public:
    Ref<Button> cellButton;
    Ref<Label> nameText;
    Ref<Image> badgeImage;
    Ref<Label> requiredTrophiesText;
    Ref<Label> trophiesText;
    Ref<Label> currentMembersText;
    BetterEvent onShowAsOpen, onShowAsPrivate, onShowAsClosed;

    void Initialize(const LoadedGuildSummaryData& loaded, Action onClick);

private:
    void OnCreate() override;
    void Clicked();

    Action onClick;
};

/// The search screen of a player in no guild.
class GuildSearchUIController : public PCGBehaviour {
public:
    static constexpr int kRowsAhead = 20;

    struct SearchParams {
        std::string name;
        std::string visibilityType;
        std::string location;
        int requiredTrophies = 0;

        bool operator==(const SearchParams&) const = default;
    };

    Template<GameObject> guildSummaryTemplate;
    Ref<GameObject> contentRoot;
    Ref<ViewUIController> guildRosterViewController;
    Ref<GuildRosterUIController> guildRosterUIController;
    Ref<InputField> searchInputField;
    Ref<Label> requiredTrophiesText;
    Ref<Label> visibilityTypeText;
    Ref<Label> locationText;
    BetterEvent onCanIncrementTrophyRequirement, onCanNotIncrementTrophyRequirement,
        onCanDecrementTrophyRequirement, onCanNotDecrementTrophyRequirement, onSearchEnabled,
        onSearchDisabled, onSearchInProgress, onSearchComplete;

    void PerformSearch();
    void CheckSearch();
    void SetLocation(const Ref<GuildLocationSelectionUIController>& cell);
    void SetVisibility(const Ref<GuildVisibilitySelectionUIController>& cell);
    void IncrementTrophy();
    void DecrementTrophy();

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    std::string TypedName() const;
    void ShowParams();
    void HandleInGuild();
    Routine BuildResults(std::vector<Ptr<GuildSummaryData>> guilds);
    void FinishSearch();

    bool firstOpen = true;
    bool searchInProgress = false;
    Ptr<ObjectPool> guildItemPool;
    SearchParams currentSearchParams;
    std::optional<SearchParams> lastSearchParams;
};

}  // namespace vm
