/*
 * Opens popups through assets and runs a general popup with one or two buttons. A handler enters
 * its popup in a map keyed by asset when it is enabled, and Show looks it up there, so showing
 * needs a registered popup. The controller keeps the two actions handed to Initialize; a click or
 * the back key runs one of them and then hides the popup. Initialize has to come before the first
 * click, because it sets those actions.
 */
#include "game/foundation/ui/Popups.h"

#include "core/ProcessState.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

namespace vm {
namespace {

ProcessState<std::map<Asset<PopupReferenceAsset>, Ref<Popup>>> registrations;

}  // namespace

VM_DESCRIBE(PopupReferenceAsset, PCGSerializedAsset) {
    VM_ACTIONS(Show);
}

// An asset without an entry gets an empty one here, so callers can read and assign through the
// reference.
Ref<Popup>& PopupReferenceAsset::Registered() const {
    return (*registrations)[this];
}

void PopupReferenceAsset::Register(const Ref<Popup>& popup) const {
    const Ref<Popup> current = std::exchange(Registered(), popup);
    // The new popup is already in place at this point, so the error does not stop the
    // registration. Registering the same popup again is silent.
    if (current && current != popup) {
        Log::Error("Multiple popups hooked up to PopupIdentifierSO. Current: {} New: {}", current->Name(),
                   popup->Name());
    }
}

void PopupReferenceAsset::Unregister(const Ref<Popup>& popup) const {
    // When B has displaced A, disabling A must leave B registered.
    if (Registered() == popup) Registered() = nullptr;
}

bool PopupReferenceAsset::Show() const {
    const Ref<Popup> popup = Registered();
    if (!popup) {
        Log::Error("Trying to show but popupReference is null of {}", Name());
        return false;
    }
    popup->Show();
    return true;
}

VM_DESCRIBE(PopupReferenceRegistrationHandler, Component) {
    VM_FIELDS(popupReferenceAsset);
}

void PopupReferenceRegistrationHandler::OnEnable() {
    if (popupReferenceAsset) popupReferenceAsset->Register(GetComponent<Popup>());
}

void PopupReferenceRegistrationHandler::OnDisable() {
    if (popupReferenceAsset) popupReferenceAsset->Unregister(GetComponent<Popup>());
}

VM_DESCRIBE(GenericPopupUIController, PCGBehaviour) {
    VM_REQUIRED(ParentPopup, TitleText, BodyText, PrimaryButton, SecondaryButton, PrimaryButtonText,
                SecondaryButtonText);
    VM_FIELDS(OnPrimaryOnlyLayout, OnPrimaryAndSecondaryLayout);
    VM_ACTIONS(Back);
}

void GenericPopupUIController::OnCreate() {
    PrimaryButton->OnClick.Add({this, &GenericPopupUIController::OnPrimaryClick});
    SecondaryButton->OnClick.Add({this, &GenericPopupUIController::OnSecondaryClick});
}

void GenericPopupUIController::Initialize(const std::string& title, const std::string& message,
                                          const std::string& primaryLabel, const std::string& secondaryLabel,
                                          Action primaryClick, Action secondaryClick) {
    TitleText->SetText(title);
    BodyText->SetText(message);
    PrimaryButtonText->SetText(primaryLabel);
    SecondaryButtonText->SetText(secondaryLabel);
    onPrimaryClick = std::move(primaryClick);
    onSecondaryClick = std::move(secondaryClick);
    // The label decides, whatever secondaryClick holds: "OK" with "" gives the one-button layout
    // and makes Back act as the primary button.
    hasSecondary = !secondaryLabel.empty();
    (hasSecondary ? OnPrimaryAndSecondaryLayout : OnPrimaryOnlyLayout).Invoke();
}

void GenericPopupUIController::Back() {
    hasSecondary ? OnSecondaryClick() : OnPrimaryClick();
}

void GenericPopupUIController::OnPrimaryClick() {
    onPrimaryClick();
    ParentPopup->Hide();
}

void GenericPopupUIController::OnSecondaryClick() {
    onSecondaryClick();
    ParentPopup->Hide();
}

}  // namespace vm
