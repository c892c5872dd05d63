#include "game/foundation/ui/BackButton.h"

#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/ui/View.h"

namespace vm {

VM_DESCRIBE(BackButtonController, PCGBehaviour) {
    VM_FIELDS(OnBackPressed);
    VM_ACTIONS(HandleBackPress);
}

void BackButtonController::OnEnable() {
    if (BackButtonManager::inst) BackButtonManager::inst->controllers.emplace_back(this);
}

void BackButtonController::OnDisable() {
    if (BackButtonManager::inst)
        std::erase(BackButtonManager::inst->controllers, Ref<BackButtonController>(this));
}

VM_DESCRIBE(BackButtonManager, Component) {
    VM_FIELDS(ConfirmPopup);
    VM_ACTIONS(QuitApplication);
}

void BackButtonManager::OnCreate() {
    if (inst) {
        Log::Warning("Cannot have two BackButtonManager, destroying the this one and leaving original inst");
        return Destroy(GetObject());
    }
    inst = this;
    DontDestroyOnLoad(GetObject());
}

void BackButtonManager::Update() {
    // The press that takes the keyboard from a text field does not also leave the screen.
    const bool isForTextField = std::exchange(wasTyping, Input::IsTextEntry());
    // Nor does the press that sent a popup on its way out, which from then on leaves the key to the screen.
    const bool isForPopup = Popup::IsAnyVisible() || Popup::TookTheBackKey();
    if (Input::WasPressed(Key::Escape) && !isForTextField && !isForPopup) HandleBackKey();
}

void BackButtonManager::HandleBackKey() {
    if (!controllers.empty()) {
        const Ref<BackButtonController> latest = controllers.back();
        Log::Info("Back Button - {}", latest->Name());
        latest->HandleBackPress();
    } else if (ConfirmPopup) {
        Log::Info("Back Button - Confirm Popup");
        ConfirmPopup->Show();
    } else {
        QuitApplication();
    }
}

void BackButtonManager::QuitApplication() {
    Log::Info("Back Button - QUIT");
    Application::Quit();
}

}  // namespace vm
