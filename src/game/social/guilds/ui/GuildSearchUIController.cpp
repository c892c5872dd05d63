/*
 * Turns a typed name and the chosen filters into a guild search, and the answer into pooled rows
 * that open a guild's page. The filter methods edit currentSearchParams; PerformSearch copies it
 * into lastSearchParams, and CheckSearch compares the two to tell whether another search would
 * differ. The flag searchInProgress stays set from the request until the last row is built.
 * FinishSearch clears it, whether the rows are done, the player turns out to be in a guild, or the
 * screen is disabled midway.
 */
#include "game/social/guilds/ui/GuildSearchUIController.h"

#include "core/Text.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "game/foundation/ApplicationManager.h"
#include "game/foundation/ObjectPool.h"
#include "game/foundation/localization/LocalizationUtilities.h"
#include "game/foundation/ui/ViewUIController.h"
#include "game/player/PlayerManager.h"
#include "game/social/guilds/GuildManager.h"
#include "game/social/guilds/ui/GuildManagementUIController.h"
#include "game/social/guilds/ui/GuildRosterUIController.h"

namespace vm {
namespace {

// Dereferences both pointers untested, so the player manager and its guild manager must exist
// before this screen is created.
GuildManager& Guilds() {
    return *PlayerManager::inst->GetGuildManager();
}

std::string Number(int number) {
    return Text::FormatNumber(number, "n0");
}

}  // namespace

VM_DESCRIBE(GuildSummaryItemUIController, PCGBehaviour) {
    VM_FIELDS(cellButton, nameText, badgeImage, requiredTrophiesText, trophiesText, currentMembersText,
              onShowAsOpen, onShowAsPrivate, onShowAsClosed);
}

VM_DESCRIBE(GuildSearchUIController, PCGBehaviour) {
    // These are used below without a null test, while the labels in the next list are tested
    // before each use.
    VM_REQUIRED(guildSummaryTemplate, contentRoot, guildRosterViewController, guildRosterUIController,
                searchInputField);
    VM_FIELDS(requiredTrophiesText, visibilityTypeText, locationText, onCanIncrementTrophyRequirement,
              onCanNotIncrementTrophyRequirement, onCanDecrementTrophyRequirement,
              onCanNotDecrementTrophyRequirement, onSearchEnabled, onSearchDisabled, onSearchInProgress,
              onSearchComplete);
    VM_ACTIONS(PerformSearch, CheckSearch, SetLocation, SetVisibility, IncrementTrophy, DecrementTrophy);
}

// A row.

void GuildSummaryItemUIController::OnCreate() {
    // Binds to Clicked rather than to the action itself, so Initialize can give a reused row
    // another action without subscribing again.
    if (cellButton) cellButton->OnClick.Add({this, &GuildSummaryItemUIController::Clicked});
}

void GuildSummaryItemUIController::Clicked() {
    if (onClick) onClick();
}

void GuildSummaryItemUIController::Initialize(const LoadedGuildSummaryData& loaded, Action click) {
    onClick = std::move(click);
    const GuildSummaryData& guild = *loaded.Data;
    if (nameText) nameText->SetPlainText(guild.Name);
    if (badgeImage) badgeImage->SetSprite(loaded.BadgeIcon());
    if (trophiesText) trophiesText->SetText(Number(guild.Trophies()));
    if (requiredTrophiesText) requiredTrophiesText->SetText(Number(guild.RequiredTrophies));
    if (currentMembersText) currentMembersText->SetText(Number(guild.MemberCount()));
    // At most one of the three events fires; a type that matches none of them fires nothing.
    if (guild.VisibilityType == GuildManager::kVisibilityType_Open) return onShowAsOpen.Invoke();
    if (guild.VisibilityType == GuildManager::kVisibilityType_Private) return onShowAsPrivate.Invoke();
    if (guild.VisibilityType == GuildManager::kVisibilityType_Closed) onShowAsClosed.Invoke();
}

// The screen.

void GuildSearchUIController::OnCreate() {
    guildItemPool = New<ObjectPool>(guildSummaryTemplate, contentRoot, kRowsAhead);
    searchInputField->CharacterLimit = Guilds().NameMaxLength();
    currentSearchParams = {"", GuildManager::kVisibilityType_Filter_Any, GuildManager::kLocation_Filter_Any,
                           0};
}

void GuildSearchUIController::OnEnable() {
    // Later showings stop here and keep the rows and filters as they were, unless OnDisable has
    // set firstOpen again.
    if (!firstOpen) return;
    firstOpen = false;
    guildItemPool->DespawnAllActiveObjects();
    onCanNotDecrementTrophyRequirement.Invoke();
    onCanIncrementTrophyRequirement.Invoke();
    ShowParams();
    PerformSearch();
}

std::string GuildSearchUIController::TypedName() const {
    // Trimmed, so that spaces around the name neither count towards its length nor make the same
    // search look new.
    return Text::Trim(searchInputField->GetText());
}

void GuildSearchUIController::ShowParams() {
    if (requiredTrophiesText) requiredTrophiesText->SetText(Number(currentSearchParams.requiredTrophies));
    if (visibilityTypeText)
        visibilityTypeText->SetText(
            GuildManager::GetVisibilityDisplayStringFromVisibility(currentSearchParams.visibilityType));
    if (locationText)
        locationText->SetText(
            GuildManager::GetLocationDisplayStringFromLocation(currentSearchParams.location));
}

void GuildSearchUIController::PerformSearch() {
    if (searchInProgress) return;
    const std::string name = TypedName();
    // A name of unsuitable length clears the list and sends nothing; lastSearchParams keeps the
    // last search that was really sent.
    if (!Guilds().IsSearchValidLength(Text::Length(name))) {
        guildItemPool->DespawnAllActiveObjects();
        return;
    }
    searchInProgress = true;
    onSearchInProgress.Invoke();
    // Paired with the PopNetworkWait in FinishSearch, so each path out of a started search has to
    // go through that method.
    ApplicationManager::inst->PushNetworkWait();
    currentSearchParams.name = name;
    // Copied before CheckSearch, which then finds both sets equal and fires onSearchDisabled until
    // a parameter changes.
    lastSearchParams = currentSearchParams;
    CheckSearch();
    Guilds().SearchForGuilds(name, currentSearchParams.requiredTrophies, currentSearchParams.visibilityType,
                             currentSearchParams.location,
                             {this,
                              [this](std::vector<Ptr<GuildSummaryData>> guilds) {
                                  // Runs as a routine because each guild has to be awaited before
                                  // its row can be filled.
                                  StartRoutine(BuildResults(std::move(guilds)));
                              }},
                             {this, &GuildSearchUIController::HandleInGuild});
}

// A search that the screen leaves unfinished ends with it, or its indicator would cover every screen; the
// screen searches again when it is next shown.
void GuildSearchUIController::OnDisable() {
    if (!searchInProgress) return;
    FinishSearch();
    firstOpen = true;
}

void GuildSearchUIController::FinishSearch() {
    // Reads and clears the flag in one step, so a second call for the same search returns here and
    // the network wait is popped only once per push.
    if (!std::exchange(searchInProgress, false)) return;
    onSearchComplete.Invoke();
    ApplicationManager::inst->PopNetworkWait();
}

void GuildSearchUIController::HandleInGuild() {
    // Ends the search first, so its network wait is popped before the error and the player's own
    // guild page come up.
    FinishSearch();
    ApplicationManager::inst->ShowSimpleError(
        LocalizationUtilities::TryGetTranslation("guild_in_guild_error_label"));
    guildRosterUIController->InitializeWithMyData();
    guildRosterViewController->Show();
}

Routine GuildSearchUIController::BuildResults(std::vector<Ptr<GuildSummaryData>> guilds) {
    guildItemPool->DespawnAllActiveObjects();
    std::vector<Task<Ptr<LoadedGuildSummaryData>>> loads;
    // Requests every load before awaiting the first, so the loads may overlap. Awaiting them in
    // list order keeps the rows in the order of the answer, even if a later guild is ready sooner.
    for (const Ptr<GuildSummaryData>& guild : guilds) loads.push_back(guild->LoadAsync());
    for (const Task<Ptr<LoadedGuildSummaryData>>& load : loads) {
        const Ptr<LoadedGuildSummaryData> loaded = co_await load;
        const Ref<GameObject> row = guildItemPool->Spawn();
        // A pooled object may come back at any position among its siblings; moving it to the end
        // keeps the rows in order.
        row->SetAsLastSibling();
        row->GetComponent<GuildSummaryItemUIController>()->Initialize(
            *loaded, {this, [this, loaded] {
                          // The action captures loaded by value, so the row can still hand it to
                          // the roster page after the loop has moved on.
                          guildRosterUIController->InitializeWithGuildData(loaded, true);
                          guildRosterViewController->Show();
                      }});
    }
    // Reached only after the last row, or at once when no guild was found, so a new search cannot
    // start while rows are still being added.
    FinishSearch();
}

// Before the first search lastSearchParams is empty and equals nothing, so searching is enabled.
// Changing a filter and then changing it back makes the sets equal again and disables it.
void GuildSearchUIController::CheckSearch() {
    currentSearchParams.name = TypedName();
    (lastSearchParams == currentSearchParams ? onSearchDisabled : onSearchEnabled).Invoke();
}

void GuildSearchUIController::SetLocation(const Ref<GuildLocationSelectionUIController>& cell) {
    currentSearchParams.location = cell->GetLocation();
    if (locationText) locationText->SetText(cell->GetLocationDisplayString());
    CheckSearch();
}

void GuildSearchUIController::SetVisibility(const Ref<GuildVisibilitySelectionUIController>& cell) {
    currentSearchParams.visibilityType = cell->GetVisibilityType();
    if (visibilityTypeText) visibilityTypeText->SetText(cell->GetVisibilityDisplayString());
    CheckSearch();
}

// Steps up and clamps at the maximum. With a step of 100 and a maximum of 250, 200 becomes 300 and
// is cut to 250. Landing exactly on the maximum also takes the second branch, so raising is
// switched off there.
void GuildSearchUIController::IncrementTrophy() {
    currentSearchParams.requiredTrophies += Guilds().TrophyFilterIncrement;
    if (currentSearchParams.requiredTrophies < Guilds().TrophyFilterMax) {
        onCanIncrementTrophyRequirement.Invoke();
    } else {
        currentSearchParams.requiredTrophies = Guilds().TrophyFilterMax;
        onCanNotIncrementTrophyRequirement.Invoke();
    }
    onCanDecrementTrophyRequirement.Invoke();
    ShowParams();
    CheckSearch();
}

// Steps down and clamps at 0, counting from the clamped value: with a step of 100, 250 goes to
// 150, 50 and then 0, not back through 200. Reaching exactly 0 already switches lowering off.
void GuildSearchUIController::DecrementTrophy() {
    currentSearchParams.requiredTrophies -= Guilds().TrophyFilterIncrement;
    if (currentSearchParams.requiredTrophies <= 0) {
        currentSearchParams.requiredTrophies = 0;
        onCanNotDecrementTrophyRequirement.Invoke();
    } else {
        onCanDecrementTrophyRequirement.Invoke();
    }
    onCanIncrementTrophyRequirement.Invoke();
    ShowParams();
    CheckSearch();
}

}  // namespace vm
