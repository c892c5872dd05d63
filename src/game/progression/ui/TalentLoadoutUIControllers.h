// The popups where loadouts are chosen, created, renamed and deleted.
#pragma once

#include "game/foundation/PCGBehaviour.h"

namespace vm {

class InputField;
class Label;
class Popup;
class PopupReferenceAsset;
class TalentMenuUIController;
class UIEventAsset;
class WeaponSO;

/// One loadout in the list.
class TalentLoadoutSelectionEntryUIController : public PCGBehaviour {
public:
    using IdAction = Callback<void(std::string)>;

    Ref<Label> nameText, equippedWeaponText;
    /// Shown while an open slot is empty.
    Ref<GameObject> warningBadge;
    BetterEvent onShouldShowSelected, onShouldShowUnselected;
    BetterEvent onShouldShowDelete, onShouldHideDelete;
    BetterEvent onShouldShowRename, onShouldHideRename;

    void Initialize(const std::string& id, const std::string& name, bool selected, bool showDelete,
                    bool showRename, IdAction tapAction, IdAction renameAction, IdAction deleteAction);
    void OnItemTapped();
    void OnRenameTap();
    void OnDeleteTap();
    void UpdateName(const std::string& name);
    const std::string& LoadoutId() const { return loadoutId; }

private:
    std::string loadoutId;
    bool isSelected = false;
    IdAction onTap, onRenameTap, onDeleteTap;
};

/// The list of loadouts. For a weapon it picks the loadout that the weapon uses; from the talent screen it
/// picks the loadout to show, and creates, renames and deletes them.
class TalentLoadoutSelectionUIController : public PCGBehaviour {
public:
    using IdAction = Callback<void(std::string)>;

    Ref<Popup> parentPopup;
    Asset<PopupReferenceAsset> loadoutRenamePopupRef;
    Ref<Label> loadoutCountText, loadoutMaxCountText;
    Template<TalentLoadoutSelectionEntryUIController> loadoutEntryTemplateRef;
    Ref<GameObject> loadoutEntriesContainer;
    Ref<TalentMenuUIController> talentMenuUIController;
    Asset<UIEventAsset> eventShowTalentMenu;
    BetterEvent onShouldShowCreate, onShouldHideCreate;
    BetterEvent onShouldShowManage, onShouldHideManage;

    void InitializeForSelection(const Asset<WeaponSO>& weapon, IdAction onSelected);
    void InitializeForModification(const std::string& loadoutId, IdAction onSelected);
    void ManageLayoutForSelection();
    void CreateNewLoadout();

private:
    using Row = Ref<TalentLoadoutSelectionEntryUIController>;

    void OnCreate() override;
    void Build();
    Row TakeRow();
    void Choose(const std::string& loadoutId);
    void AskAndDelete(const std::string& loadoutId);
    void Rename(const std::string& loadoutId);
    void Hide() const;

    std::vector<Row> rows;
    std::string currentSelectedLayoutId;
    IdAction selectionUpdateCallback;
    Asset<WeaponSO> weapon;
};

/// Asks for the name of a new loadout, or for a new name of one.
class TalentLoadoutRenameUIController : public PCGBehaviour {
public:
    using IdAction = Callback<void(std::string)>;

    int NameCharacterLimit = 24;
    Ref<Popup> ParentPopup;
    Ref<InputField> NameInputField;
    BetterEvent onShouldShowNameError, onShouldHideNameError;

    /// The new loadout copies the source's slots.
    void InitializeForCreate(IdAction onConfirm, const std::string& sourceId);
    void InitializeForRename(IdAction onConfirm, const std::string& id);
    void ValidateName();
    void SaveName();
    /// At least one character and no more than the limit, taken as typed.
    bool IsValidName(const std::string& name) const;

private:
    void OnCreate() override;

    std::string loadoutId;
    bool forCreate = false;
    IdAction nameConfirmCallback;
};

}  // namespace vm
