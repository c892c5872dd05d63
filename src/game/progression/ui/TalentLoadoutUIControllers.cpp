/*
 * Lists the talent loadouts in a popup where one can be picked, created, renamed or deleted, with
 * a second popup that asks for names. The two ways of opening the list either set a weapon or
 * clear it, and then build the rows; from there on, a null weapon is what marks the list as
 * editing loadouts. Rows report taps by loadout ID, and the list passes changes to TalentsManager
 * and tells its opener through the selection callback. The naming popup is prepared before it is
 * shown and hands an ID back through its own callback.
 */
#include "game/progression/ui/TalentLoadoutUIControllers.h"

#include "core/Text.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/View.h"
#include "game/foundation/ui/OptionalWidgets.h"
#include "game/foundation/ui/Popups.h"
#include "game/foundation/ui/UIEventAsset.h"
#include "game/match/connection/GameController.h"
#include "game/player/PlayerManager.h"
#include "game/progression/TalentsManager.h"
#include "game/progression/WeaponSO.h"
#include "game/progression/ui/TalentMenuUIController.h"

namespace vm {
namespace {

// Rows made ahead at creation. It is no limit: Build adds more when there are more loadouts.
constexpr int kPooledRows = 10;

TalentsManager& Talents() {
    return *PlayerManager::inst->GetTalentsManager();
}

}  // namespace

VM_DESCRIBE(TalentLoadoutSelectionEntryUIController, PCGBehaviour) {
    VM_FIELDS(nameText, equippedWeaponText, warningBadge, onShouldShowSelected, onShouldShowUnselected,
              onShouldShowDelete, onShouldHideDelete, onShouldShowRename, onShouldHideRename);
    VM_ACTIONS(OnItemTapped, OnRenameTap, OnDeleteTap);
}

// Rows are reused for other loadouts, so one event of each show and hide pair is invoked every
// time; raising only the "show" events would leave the look of the previous loadout.
void TalentLoadoutSelectionEntryUIController::Initialize(const std::string& id, const std::string& name,
                                                         bool selected, bool showDelete, bool showRename,
                                                         IdAction tapAction, IdAction renameAction,
                                                         IdAction deleteAction) {
    loadoutId = id;
    isSelected = selected;
    onTap = std::move(tapAction);
    onRenameTap = std::move(renameAction);
    onDeleteTap = std::move(deleteAction);
    UpdateName(name);
    ShowPlainText(equippedWeaponText, Talents().GetEquipWeaponListForLoadout(id));
    ShowIf(warningBadge, !Talents().DoesLoadoutHaveAllSlotsFilled(id));
    (selected ? onShouldShowSelected : onShouldShowUnselected).Invoke();
    (showDelete ? onShouldShowDelete : onShouldHideDelete).Invoke();
    (showRename ? onShouldShowRename : onShouldHideRename).Invoke();
}

void TalentLoadoutSelectionEntryUIController::OnItemTapped() {
    // Tapping the selected row neither calls back nor closes the popup.
    if (!isSelected && onTap) onTap(loadoutId);
}

void TalentLoadoutSelectionEntryUIController::OnRenameTap() {
    if (onRenameTap) onRenameTap(loadoutId);
}

void TalentLoadoutSelectionEntryUIController::OnDeleteTap() {
    if (onDeleteTap) onDeleteTap(loadoutId);
}

void TalentLoadoutSelectionEntryUIController::UpdateName(const std::string& name) {
    ShowPlainText(nameText, name);
}

VM_DESCRIBE(TalentLoadoutSelectionUIController, PCGBehaviour) {
    VM_REQUIRED(loadoutEntryTemplateRef, loadoutEntriesContainer);
    VM_FIELDS(parentPopup, loadoutRenamePopupRef, loadoutCountText, loadoutMaxCountText,
              talentMenuUIController, eventShowTalentMenu, onShouldShowCreate, onShouldHideCreate,
              onShouldShowManage, onShouldHideManage);
    VM_ACTIONS(ManageLayoutForSelection, CreateNewLoadout);
}

void TalentLoadoutSelectionUIController::OnCreate() {
    for (int count = 0; count < kPooledRows; ++count) {
        const Row row = Instantiate(loadoutEntryTemplateRef, loadoutEntriesContainer);
        row->GetObject()->SetActive(false);
        rows.push_back(row);
    }
}

void TalentLoadoutSelectionUIController::InitializeForSelection(const Asset<WeaponSO>& forWeapon,
                                                                IdAction onSelected) {
    weapon = forWeapon;
    // The weapon must not be null here, as its name is read. The stored value is compared with the
    // loadout IDs in Build to mark the selected row.
    currentSelectedLayoutId = PlayerManager::inst->GetWeaponState(forWeapon->Name()).GetString("talents");
    selectionUpdateCallback = std::move(onSelected);
    onShouldShowManage.Invoke();
    Build();
}

void TalentLoadoutSelectionUIController::InitializeForModification(const std::string& loadoutId,
                                                                   IdAction onSelected) {
    // The same list serves both modes. A weapon left from an earlier opening would hide the
    // editing controls and make Choose equip it.
    weapon = nullptr;
    currentSelectedLayoutId = loadoutId;
    selectionUpdateCallback = std::move(onSelected);
    onShouldHideManage.Invoke();
    Build();
}

void TalentLoadoutSelectionUIController::Build() {
    // Rows beyond the current count would otherwise keep showing loadouts from a longer list.
    for (const Row& row : rows) {
        if (row) row->GetObject()->SetActive(false);
    }
    const TalentsManager& talents = Talents();
    const auto loadouts = talents.GetLoadouts();
    const int count = static_cast<int>(loadouts.size());
    const int limit = talents.GetMaxLoadouts();
    ShowNumber(loadoutCountText, count);
    ShowNumber(loadoutMaxCountText, limit);
    // Creating is offered only while editing and below the limit: with a limit of 5, at 4 loadouts
    // but not at 5.
    const bool modifying = !weapon;
    (modifying && count < limit ? onShouldShowCreate : onShouldHideCreate).Invoke();

    int used = 0;
    for (const Ptr<TalentLoadoutData>& loadout : loadouts) {
        // TakeRow appends to the pool, so the index stays in step: with 12 loadouts and 10 rows,
        // indices 10 and 11 each add a row, and the next build finds 12.
        const Row row = used < std::ssize(rows) ? rows[used] : TakeRow();
        ++used;
        row->GetObject()->SetActive(true);
        // Each row moves to the front, which reverses the order: loadouts A, B, C end up as C, B,
        // A.
        row->GetObject()->SetAsFirstSibling();
        const bool selected = loadout->ID == currentSelectedLayoutId;
        // A loadout that a weapon uses, or that is selected, can't be deleted from here, so
        // neither is left pointing to a missing one.
        const bool canDelete = modifying && !talents.IsLoadoutEquippedOnAnyWeapon(loadout->ID) && !selected;
        row->Initialize(loadout->ID, talents.FilterLoadoutName(loadout->Name), selected, canDelete, modifying,
                        {this, &TalentLoadoutSelectionUIController::Choose},
                        {this, &TalentLoadoutSelectionUIController::Rename},
                        {this, &TalentLoadoutSelectionUIController::AskAndDelete});
    }
}

TalentLoadoutSelectionUIController::Row TalentLoadoutSelectionUIController::TakeRow() {
    const Row row = Instantiate(loadoutEntryTemplateRef, loadoutEntriesContainer);
    rows.push_back(row);
    return row;
}

// The weapon is equipped before the callback, so the opener can already read the new choice. While
// editing, there is no weapon and only the callback runs.
void TalentLoadoutSelectionUIController::Choose(const std::string& loadoutId) {
    if (weapon) Talents().EquipLoadout(weapon, loadoutId);
    if (selectionUpdateCallback) selectionUpdateCallback(loadoutId);
    Hide();
}

void TalentLoadoutSelectionUIController::AskAndDelete(const std::string& loadoutId) {
    GameController::inst->ShowSimpleConfirmation("loadout_delete_confirm_title",
                                                 "loadout_delete_confirm_message",
                                                 {this, [this, loadoutId] {
                                                      // Runs only once confirmed, with its own copy of the
                                                      // ID. Rebuilding drops the row and updates the
                                                      // count, which can bring the create option back.
                                                      Talents().DeleteLoadout(loadoutId);
                                                      Build();
                                                  }});
}

/// The renamed loadout is the one shown from then on, so the list selects it too: otherwise it would offer
/// to delete the loadout on show.
void TalentLoadoutSelectionUIController::Rename(const std::string& loadoutId) {
    if (!loadoutRenamePopupRef) return;
    if (const auto namer = loadoutRenamePopupRef->GetComponent<TalentLoadoutRenameUIController>()) {
        // The namer is prepared before the popup is shown, so it opens with this loadout's name
        // and no old error.
        namer->InitializeForRename({this,
                                    [this](std::string id) {
                                        if (selectionUpdateCallback) selectionUpdateCallback(id);
                                        currentSelectedLayoutId = id;
                                        Build();
                                    }},
                                   loadoutId);
    }
    loadoutRenamePopupRef->Show();
}

// The selected loadout serves as the source to copy. The list keeps its old selection here, so the
// opener has to pass the new ID the next time it opens the list.
void TalentLoadoutSelectionUIController::CreateNewLoadout() {
    if (!loadoutRenamePopupRef) return;
    if (const auto namer = loadoutRenamePopupRef->GetComponent<TalentLoadoutRenameUIController>()) {
        // The new loadout shows on the screen behind, which is where it is filled.
        namer->InitializeForCreate({this,
                                    [this](std::string id) {
                                        if (selectionUpdateCallback) selectionUpdateCallback(id);
                                        Hide();
                                    }},
                                   currentSelectedLayoutId);
    }
    loadoutRenamePopupRef->Show();
}

void TalentLoadoutSelectionUIController::ManageLayoutForSelection() {
    // The menu learns the loadout before the event asks for it to be shown.
    if (talentMenuUIController) talentMenuUIController->SetLoadoutToShow(currentSelectedLayoutId);
    if (eventShowTalentMenu) eventShowTalentMenu->Raise();
}

void TalentLoadoutSelectionUIController::Hide() const {
    if (parentPopup) parentPopup->Hide();
}

VM_DESCRIBE(TalentLoadoutRenameUIController, PCGBehaviour) {
    VM_REQUIRED(NameInputField);
    VM_FIELDS(NameCharacterLimit, ParentPopup, onShouldShowNameError, onShouldHideNameError);
    VM_ACTIONS(ValidateName, SaveName);
}

void TalentLoadoutRenameUIController::OnCreate() {
    // Set once, so a later change of the limit would reach IsValidName but not the field.
    NameInputField->CharacterLimit = NameCharacterLimit;
}

void TalentLoadoutRenameUIController::InitializeForCreate(IdAction onConfirm, const std::string& sourceId) {
    nameConfirmCallback = std::move(onConfirm);
    // The ID has two meanings, told apart by forCreate: the source to copy when creating, the
    // loadout to change when renaming.
    loadoutId = sourceId;
    forCreate = true;
    NameInputField->Clear();
    // Clears an error left from an earlier opening. The empty field isn't valid yet, but that is
    // reported only on validating or saving.
    onShouldHideNameError.Invoke();
}

void TalentLoadoutRenameUIController::InitializeForRename(IdAction onConfirm, const std::string& id) {
    nameConfirmCallback = std::move(onConfirm);
    loadoutId = id;
    forCreate = false;
    const Ptr<TalentLoadoutData> loadout = Talents().GetLoadoutForId(id);
    // The stored name is edited, not the filtered one that the list shows. An unknown ID leaves
    // the field empty.
    NameInputField->SetText(loadout ? loadout->Name : "");
    onShouldHideNameError.Invoke();
}

bool TalentLoadoutRenameUIController::IsValidName(const std::string& name) const {
    const int length = Text::Length(name);
    // With the default limit of 24, a name of length 24 passes and one of 25 fails.
    return length >= 1 && length <= NameCharacterLimit;
}

void TalentLoadoutRenameUIController::ValidateName() {
    (IsValidName(NameInputField->GetText()) ? onShouldHideNameError : onShouldShowNameError).Invoke();
}

void TalentLoadoutRenameUIController::SaveName() {
    const std::string name = NameInputField->GetText();
    // Checked again because saving doesn't depend on ValidateName having run. A bad name leaves
    // the popup open and changes nothing.
    if (!IsValidName(name)) return onShouldShowNameError.Invoke();
    onShouldHideNameError.Invoke();
    if (forCreate) {
        // The new loadout's ID is known only when this callback delivers it, while a rename keeps
        // its ID and can report at once.
        Talents().CreateLoadout(loadoutId, name, {this, [this](std::string id) {
                                                      if (nameConfirmCallback) nameConfirmCallback(id);
                                                  }});
    } else {
        Talents().RenameLoadout(loadoutId, name);
        if (nameConfirmCallback) nameConfirmCallback(loadoutId);
    }
    if (ParentPopup) ParentPopup->Hide();
}

}  // namespace vm
