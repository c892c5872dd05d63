// One form founds a guild for a player without one and edits the player's guild otherwise; the backend
// decides who may save. A half-filled founding form is kept until the player joins or leaves a guild.
#pragma once

#include "engine/scene/BetterEvent.h"
#include "engine/ui/InputField.h"
#include "game/foundation/PCGBehaviour.h"

namespace vm {

class Image;
class InputField;
class Label;
class Popup;
class PurchaseConfirmUIController;
class Sprite;

/// Lets into a guild name field only what a guild name may hold.
class GuildNameInputValidator : public InputValidator {
public:
    char32_t Validate(const std::string& text, int position, char32_t character) const override;
};

/// A badge to pick.
class GuildBadgeSelectionUIController : public PCGBehaviour {
public:
    AssetReference<const Sprite> badgeAssetRef;
    Ref<Image> badgeImage;

    std::string GetBadgeID() const;
    /// None without an image.
    Asset<Sprite> GetLoadedSprite() const;

private:
    void OnEnable() override;
};

/// A location to pick.
class GuildLocationSelectionUIController : public PCGBehaviour {
public:
    std::string locationToUse;
    Ref<Label> locationText;

    std::string GetLocation() const { return locationToUse; }
    std::string GetLocationDisplayString() const;

private:
    void OnEnable() override;
};

/// A visibility to pick.
class GuildVisibilitySelectionUIController : public PCGBehaviour {
public:
    std::string visibilityToUse;
    Ref<Label> visibilityText;

    std::string GetVisibilityType() const { return visibilityToUse; }
    std::string GetVisibilityDisplayString() const;

private:
    void OnEnable() override;
};

/// The founding and editing form.
class GuildManagementUIController : public PCGBehaviour {
public:
    Ref<Label> nameText;
    Ref<InputField> nameInputField;
    Ref<InputField> descriptionInputField;
    Ref<Image> badgeImage;
    Ref<Label> requiredTrophiesText;
    Ref<Label> visibilityTypeText;
    Ref<Label> locationText;
    Ref<Image> costImage;
    Ref<Label> costText;
    Ref<PurchaseConfirmUIController> confirmationPopupUIController;
    BetterEvent onShowForEdit, onShowForCreate, onCanIncrementTrophyRequirement,
        onCanNotIncrementTrophyRequirement, onCanDecrementTrophyRequirement,
        onCanNotDecrementTrophyRequirement, onInvalidName, onValidName, onInvalidDescription,
        onValidDescription, onSaving, onSaveSuccess, onCreating, onCreateSuccess, onCreateCancel,
        onErrorNameInvalid, onErrorDescriptionInvalid;

    void SetBadge(const Ref<GuildBadgeSelectionUIController>& cell);
    void SetLocation(const Ref<GuildLocationSelectionUIController>& cell);
    void SetVisibility(const Ref<GuildVisibilitySelectionUIController>& cell);
    void IncrementTrophy();
    void DecrementTrophy();
    void CheckValidNameInput();
    void CheckValidDescriptionInput();
    void SaveChanges();
    void CreateNew();

private:
    void OnEnable() override;
    void Rebuild();
    void ShowTrophies();
    /// The door and place that the form holds are the cells whose tabs are lit.
    void ShowChosenCells();
    Routine ShowBadge(std::string badge);
    bool hasValidInputFields();
    bool hasDataChanged() const;
    void ConfirmCreate();
    void Create();

    int requiredTrophies = 0;
    std::string location;
    std::string visibilityType;
    std::string badgeId;
    bool inGuild = false;
    bool shouldRebuild = true;
};

}  // namespace vm
