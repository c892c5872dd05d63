/*
 * Runs the form that founds or edits a guild, along with the cells for picking a badge, a location
 * and a visibility. Rebuild copies the guild manager's values into the form; picks and trophy
 * steps then change only the form's own copy and what it displays. SaveChanges and CreateNew check
 * both texts before the form's values go to the guild manager, whose callbacks become events for
 * the screen. Founding passes through a price confirmation first, and a shortage of currency can
 * lead back to it.
 */
#include "game/social/guilds/ui/GuildManagementUIController.h"

#include "core/Pattern.h"
#include "core/Text.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/View.h"
#include "game/economy/CurrencySO.h"
#include "game/economy/ui/ShopPopups.h"
#include "game/match/connection/GameController.h"
#include "game/player/PlayerManager.h"
#include "game/social/guilds/GuildManager.h"
#include "game/social/guilds/GuildsSO.h"

namespace vm {
namespace {

// Dereferences without a check, so the player manager must already have its guild manager when the
// form or a validator runs.
GuildManager& Guilds() {
    return *PlayerManager::inst->GetGuildManager();
}

/// Never fails: a badge that cannot be loaded leaves the image as it was.
Routine LoadBadgeInto(Ref<Image> image, AssetReference<const Sprite> badge) {
    const AssetHandle<const Sprite> handle = co_await badge.LoadOrDefaultAsync();
    // Tested after the wait, because the image may have gone while the badge was loading.
    if (image && handle) image->SetSprite(handle.Asset());
}

/// Lights a picker cell's tab, or puts it out, without telling the form, which holds the value already.
void ShowChosen(const PCGBehaviour& cell, bool isChosen) {
    if (const Ref<Toggle> tab = cell.GetComponent<Toggle>()) tab->SetOnWithoutNotify(isChosen);
}

}  // namespace

VM_DESCRIBE(GuildNameInputValidator, Object) {}

// Judges the text as it would read with the character inserted, since length, double spaces and
// the pattern depend on the whole name. Decoding first makes the position count characters, not
// bytes: position 1 after an accented letter falls behind that letter, not inside its encoding. A
// result of 0 refuses the character.
char32_t GuildNameInputValidator::Validate(const std::string& text, int position, char32_t character) const {
    const std::string candidate = Text::Encode(Text::Decode(text).insert(position, 1, character));
    const GuildManager& guilds = Guilds();
    const std::string pattern = guilds.NameRegex();
    // The pattern meets each partial name as it is typed, so it has to accept the beginnings of a
    // good name too; an empty pattern restricts nothing. A space typed next to another space is
    // refused, as is a character without a glyph.
    const bool isAllowed =
        Text::Length(candidate) <= guilds.NameMaxLength() && !GuildsSO::HasDoubleSpace(candidate) &&
        (pattern.empty() || Pattern(pattern).IsMatch(candidate)) && Label::HasGlyph(character);
    return isAllowed ? character : 0;
}

VM_DESCRIBE(GuildBadgeSelectionUIController, PCGBehaviour) {
    VM_REQUIRED(badgeAssetRef, badgeImage);
}

VM_DESCRIBE(GuildLocationSelectionUIController, PCGBehaviour) {
    VM_REQUIRED(locationToUse, locationText);
}

VM_DESCRIBE(GuildVisibilitySelectionUIController, PCGBehaviour) {
    VM_REQUIRED(visibilityToUse, visibilityText);
}

VM_DESCRIBE(GuildManagementUIController, PCGBehaviour) {
    VM_REQUIRED(nameInputField, descriptionInputField, confirmationPopupUIController);
    VM_FIELDS(nameText, badgeImage, requiredTrophiesText, visibilityTypeText, locationText, costImage,
              costText, onShowForEdit, onShowForCreate, onCanIncrementTrophyRequirement,
              onCanNotIncrementTrophyRequirement, onCanDecrementTrophyRequirement,
              onCanNotDecrementTrophyRequirement, onInvalidName, onValidName, onInvalidDescription,
              onValidDescription, onSaving, onSaveSuccess, onCreating, onCreateSuccess, onCreateCancel,
              onErrorNameInvalid, onErrorDescriptionInvalid);
    VM_ACTIONS(SetBadge, SetLocation, SetVisibility, IncrementTrophy, DecrementTrophy, CheckValidNameInput,
               CheckValidDescriptionInput, SaveChanges, CreateNew);
}

// The cells.

std::string GuildBadgeSelectionUIController::GetBadgeID() const {
    // An asset that the guild manager has no id for gives an empty id.
    return GuildManager::GetBadgeIDForAsset(badgeAssetRef).value_or("");
}

// Returns what the image holds at this moment, which need not be the cell's badge until the load
// begun in OnEnable has ended.
Asset<Sprite> GuildBadgeSelectionUIController::GetLoadedSprite() const {
    return badgeImage ? badgeImage->Sprite : Asset<Sprite>();
}

void GuildBadgeSelectionUIController::OnEnable() {
    StartRoutine(LoadBadgeInto(badgeImage, badgeAssetRef));
}

std::string GuildLocationSelectionUIController::GetLocationDisplayString() const {
    return GuildManager::GetLocationDisplayStringFromLocation(locationToUse);
}

void GuildLocationSelectionUIController::OnEnable() {
    locationText->SetText(GetLocationDisplayString());
}

std::string GuildVisibilitySelectionUIController::GetVisibilityDisplayString() const {
    return GuildManager::GetVisibilityDisplayStringFromVisibility(visibilityToUse);
}

void GuildVisibilitySelectionUIController::OnEnable() {
    visibilityText->SetText(GetVisibilityDisplayString());
}

// The form.

void GuildManagementUIController::OnEnable() {
    // shouldRebuild starts out true, so the first showing fills the form whether or not the player
    // has a guild.
    if (shouldRebuild || Guilds().isInGuild != inGuild) Rebuild();
}

// Resets the held values together with everything displayed from them, so the two can't disagree.
// The same getters serve both modes: without a guild, the founding form starts from whatever they
// return then.
void GuildManagementUIController::Rebuild() {
    GuildManager& guilds = Guilds();
    inGuild = guilds.isInGuild;
    (inGuild ? onShowForEdit : onShowForCreate).Invoke();
    // In a guild this stays true, so each opening of the edit form drops unsaved edits and reads
    // the guild again. Outside one it turns false, and OnEnable then rebuilds only once isInGuild
    // differs from inGuild.
    shouldRebuild = inGuild;
    location = guilds.GetLocation();
    visibilityType = guilds.GetVisibilityType();
    badgeId = guilds.GetBadgeID();
    const ShopCost& cost = guilds.GetCreateCost();
    if (costImage && cost.currency) costImage->SetSprite(cost.currency->displayIcon());
    if (costText) costText->SetText(Text::FormatNumber(cost.amount, "n0"));
    if (nameText) nameText->SetPlainText(guilds.GetName());
    nameInputField->SetText(guilds.GetName());
    nameInputField->CharacterLimit = guilds.NameMaxLength();
    // Raised without a check, so error marks from an earlier showing go away and a fresh form
    // isn't marked before a check runs.
    onValidName.Invoke();
    descriptionInputField->SetText(guilds.GetDescription());
    descriptionInputField->CharacterLimit = guilds.DescriptionMaxLength();
    onValidDescription.Invoke();
    StartRoutine(ShowBadge(badgeId));
    if (visibilityTypeText)
        visibilityTypeText->SetText(GuildManager::GetVisibilityDisplayStringFromVisibility(visibilityType));
    if (locationText) locationText->SetText(GuildManager::GetLocationDisplayStringFromLocation(location));
    ShowChosenCells();
    // Each direction is judged on its own: a requirement of 0 turns decrementing off, one at
    // TrophyFilterMax turns incrementing off, and a value between them leaves both on.
    requiredTrophies = guilds.GetTrophyRequirement();
    (requiredTrophies <= 0 ? onCanNotDecrementTrophyRequirement : onCanDecrementTrophyRequirement).Invoke();
    (requiredTrophies < guilds.TrophyFilterMax ? onCanIncrementTrophyRequirement
                                               : onCanNotIncrementTrophyRequirement)
        .Invoke();
    ShowTrophies();
}

// Inactive cells are searched too, so a picker that is closed now has the right tab lit when it
// opens. Cells are matched by stored value, not by the translated text.
void GuildManagementUIController::ShowChosenCells() {
    for (const auto& cell :
         GetComponentsInChildren<GuildVisibilitySelectionUIController>(Search::IncludeInactive))
        ShowChosen(*cell, cell->GetVisibilityType() == visibilityType);
    for (const auto& cell :
         GetComponentsInChildren<GuildLocationSelectionUIController>(Search::IncludeInactive))
        ShowChosen(*cell, cell->GetLocation() == location);
}

// Takes the id by value, so a later change of badgeId doesn't reach a routine already started. An
// id without a known badge leaves the image alone.
Routine GuildManagementUIController::ShowBadge(std::string badge) {
    if (const auto found = Guilds().GetBadgeForId(badge)) co_await LoadBadgeInto(badgeImage, *found);
}

void GuildManagementUIController::ShowTrophies() {
    if (requiredTrophiesText) requiredTrophiesText->SetText(Text::FormatNumber(requiredTrophies, "n0"));
}

void GuildManagementUIController::SetBadge(const Ref<GuildBadgeSelectionUIController>& cell) {
    badgeId = cell->GetBadgeID();
    // A sprite that the cell already shows is reused at once; otherwise the badge is loaded by id
    // and appears when ready.
    if (const Asset<Sprite> shown = cell->GetLoadedSprite(); shown && badgeImage)
        return badgeImage->SetSprite(shown);
    StartRoutine(ShowBadge(badgeId));
}

void GuildManagementUIController::SetLocation(const Ref<GuildLocationSelectionUIController>& cell) {
    location = cell->GetLocation();
    if (locationText) locationText->SetText(cell->GetLocationDisplayString());
}

void GuildManagementUIController::SetVisibility(const Ref<GuildVisibilitySelectionUIController>& cell) {
    visibilityType = cell->GetVisibilityType();
    if (visibilityTypeText) visibilityTypeText->SetText(cell->GetVisibilityDisplayString());
}

// Steps first and clamps afterwards. With a step of 200 and a maximum of 900, 800 becomes 1000 and
// is cut to 900, and incrementing turns off. The next step down then gives 700, not 800, because
// it counts from the clamped value.
void GuildManagementUIController::IncrementTrophy() {
    requiredTrophies += Guilds().TrophyFilterIncrement;
    onCanDecrementTrophyRequirement.Invoke();
    if (requiredTrophies < Guilds().TrophyFilterMax) {
        onCanIncrementTrophyRequirement.Invoke();
    } else {
        requiredTrophies = Guilds().TrophyFilterMax;
        onCanNotIncrementTrophyRequirement.Invoke();
    }
    ShowTrophies();
}

// Mirrors IncrementTrophy at the lower end: with a step of 200, 100 becomes -100, is raised to 0,
// and decrementing turns off.
void GuildManagementUIController::DecrementTrophy() {
    requiredTrophies -= Guilds().TrophyFilterIncrement;
    onCanIncrementTrophyRequirement.Invoke();
    if (requiredTrophies <= 0) {
        requiredTrophies = 0;
        onCanNotDecrementTrophyRequirement.Invoke();
    } else {
        onCanDecrementTrophyRequirement.Invoke();
    }
    ShowTrophies();
}

void GuildManagementUIController::CheckValidNameInput() {
    // Measured without the spaces at either end, so a name made of spaces alone counts as length
    // 0.
    const bool isValid = Guilds().IsNameValidLength(Text::Length(Text::Trim(nameInputField->GetText())));
    (isValid ? onValidName : onInvalidName).Invoke();
}

void GuildManagementUIController::CheckValidDescriptionInput() {
    // Unlike the name, the description is measured untrimmed, so its outer spaces count toward the
    // length.
    const bool isValid = Guilds().IsDescriptionValidLength(Text::Length(descriptionInputField->GetText()));
    (isValid ? onValidDescription : onInvalidDescription).Invoke();
}

// Runs both checks before answering, so that two bad fields are both marked at once; a
// short-circuited test alone would stop at the name.
bool GuildManagementUIController::hasValidInputFields() {
    CheckValidNameInput();
    CheckValidDescriptionInput();
    return Guilds().IsNameValidLength(Text::Length(Text::Trim(nameInputField->GetText()))) &&
           Guilds().IsDescriptionValidLength(Text::Length(descriptionInputField->GetText()));
}

// The name is left out because Save doesn't take one: a difference in the name field alone counts
// as no change.
bool GuildManagementUIController::hasDataChanged() const {
    const GuildManager& guilds = Guilds();
    return descriptionInputField->GetText() != guilds.GetDescription() ||
           requiredTrophies != guilds.GetTrophyRequirement() || badgeId != guilds.GetBadgeID() ||
           visibilityType != guilds.GetVisibilityType() || location != guilds.GetLocation();
}

void GuildManagementUIController::SaveChanges() {
    if (!Guilds().isInGuild || !hasValidInputFields()) return;
    onSaving.Invoke();
    // With nothing to send, the form still goes from onSaving to onSaveSuccess, so the screen sees
    // a finished save without a call to the guild manager.
    if (!hasDataChanged()) return onSaveSuccess.Invoke();
    Guilds().Save(descriptionInputField->GetText(), requiredTrophies, badgeId, visibilityType, location,
                  {this, [this] { onSaveSuccess.Invoke(); }}, {},
                  {this, [this] { onErrorDescriptionInvalid.Invoke(); }}, {this, [this] {
                                                                               // The backend refused for a
                                                                               // reason of its own: the
                                                                               // fields are fine, and the
                                                                               // form is back.
                                                                               onValidName.Invoke();
                                                                               onValidDescription.Invoke();
                                                                           }});
}

// Only opens the confirmation. The guild is founded in Create, which runs as the popup's callback.
void GuildManagementUIController::CreateNew() {
    if (Guilds().isInGuild || !hasValidInputFields()) return;
    ConfirmCreate();
}

// Kept apart from CreateNew so that the shortage popup can take it as a callback and return
// straight to the price.
void GuildManagementUIController::ConfirmCreate() {
    confirmationPopupUIController->Initialize("guild_create_confirm", Guilds().GetCreateCost(),
                                              {this, &GuildManagementUIController::Create});
    confirmationPopupUIController->GetComponent<Popup>()->Show();
}

void GuildManagementUIController::Create() {
    onCreating.Invoke();
    confirmationPopupUIController->GetComponent<Popup>()->Hide();
    Guilds().Create(nameInputField->GetText(), descriptionInputField->GetText(), requiredTrophies, badgeId,
                    visibilityType, location, {this, [this] { onCreateSuccess.Invoke(); }},
                    {this, [this] { onErrorNameInvalid.Invoke(); }},
                    {this, [this] { onErrorDescriptionInvalid.Invoke(); }},
                    {this,
                     [this](Asset<CurrencySO> currency, int amount) {
                         // Ends the state that onCreating began before the shortage popup comes
                         // up, so the form isn't left waiting behind it.
                         onCreateCancel.Invoke();
                         GameController::inst->ShowNotEnoughCurrency(
                             currency, amount, {this, &GuildManagementUIController::ConfirmCreate});
                     }},
                    {this, [this] { onCreateCancel.Invoke(); }});
}

}  // namespace vm
