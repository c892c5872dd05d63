#include "game/guidance/ui/DebugSettingsUIController.h"

#include "engine/ui/Label.h"
#include "game/economy/AdsManager.h"
#include "game/foundation/ApplicationConstants.h"
#include "game/foundation/ApplicationManager.h"
#include "game/guidance/LocalNotificationScheduler.h"
#include "game/match/connection/GameController.h"
#include "game/match/connection/InternalReplay.h"
#include "game/match/connection/RaidNetworkController.h"
#include "game/player/PlayerManager.h"

namespace vm {
namespace {

InternalReplay* Replay() {
    return RaidNetworkController::inst ? RaidNetworkController::inst->GetInternalReplay().Get() : nullptr;
}

}  // namespace

VM_DESCRIBE(DebugSettingsUIController, PCGBehaviour) {
    VM_FIELDS(loadingObject, mapNameText);
    VM_ACTIONS(DebugAction, DebugActionWithParam, ClearUserData, MarkUserForDeletion, ReloadGame,
               DebugShowAdDebugger, DebugScheduleNotif, DebugReplayStartCapture, DebugReplayStopCapture,
               DebugReplaySaveSlot, DebugReplayLoadSlot);
}

void DebugSettingsUIController::OnCreate() {
    if (!ApplicationConstants::DevelopmentBuild) Destroy(GetObject());
}

void DebugSettingsUIController::OnEnable() {
    if (loadingObject) loadingObject->SetActive(false);
}

void DebugSettingsUIController::Update() {
    if (!GameController::inst || !mapNameText) return;
    const std::string& mapName = GameController::staticOverrideMap();
    if (mapName == shownMapName) return;
    shownMapName = mapName;
    mapNameText->SetPlainText(mapName);
}

void DebugSettingsUIController::DebugAction(const std::string& action) {
    DebugActionWithParam(action, "");
}

void DebugSettingsUIController::DebugActionWithParam(const std::string& action, const std::string& param) {
    PlayerManager::inst->DebugAction(action, param);
    if (loadingObject) loadingObject->SetActive(true);
}

void DebugSettingsUIController::ClearUserData() {
    PlayerManager::inst->DeleteUser();
}

void DebugSettingsUIController::MarkUserForDeletion() {
    PlayerManager::inst->MarkUserForDeletion({PlayerManager::inst, &PlayerManager::DeleteUser});
}

void DebugSettingsUIController::ReloadGame() {
    ApplicationManager::inst->ReloadGame();
}

void DebugSettingsUIController::DebugShowAdDebugger() {
    if (AdsManager::inst) AdsManager::inst->ShowDebugger();
}

void DebugSettingsUIController::DebugScheduleNotif(int index) {
    if (const auto& scheduler = PlayerManager::inst->GetLocalNotificationScheduler())
        scheduler->ScheduleTestNotif(index, kTestNotificationSeconds);
}

void DebugSettingsUIController::DebugReplayStartCapture() {
    if (InternalReplay* replay = Replay()) replay->StartCapture();
}

void DebugSettingsUIController::DebugReplayStopCapture() {
    if (InternalReplay* replay = Replay()) replay->StopCapture();
}

void DebugSettingsUIController::DebugReplaySaveSlot(int index) {
    if (InternalReplay* replay = Replay()) replay->Save(index);
}

void DebugSettingsUIController::DebugReplayLoadSlot(int index) {
    if (GameController::inst) GameController::inst->HandleInternalReplayLoad(index);
}

}  // namespace vm
