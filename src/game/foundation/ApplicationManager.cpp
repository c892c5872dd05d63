/*
 * Runs the start-up steps one after another, loads scenes through a queue and handles the failures
 * that end a session. A failure goes from one manager to the next: the running one records it in
 * pending and forces the load scene, and the manager created after it moves pending into showing
 * through TakeOverFrom. Update then drives everything, with HandleExits first, the next start-up
 * step second and the progress last. Simple errors and messages share the director's popups and
 * need no change of scene.
 */
#include "game/foundation/ApplicationManager.h"

#include "engine/assets/Localization.h"
#include "engine/device/Device.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/View.h"
#include "game/foundation/AnalyticsManager.h"
#include "game/foundation/ApplicationConstants.h"
#include "game/foundation/DevelopmentAids.h"
#include "game/foundation/GameOperationsDirector.h"
#include "game/foundation/localization/LocalizationUtilities.h"
#include "game/foundation/util/GameUtils.h"
#include "game/match/connection/InternetAndGeoManager.h"
#include "game/player/PlayerManager.h"

namespace vm {
namespace {

using LocalizationUtilities::TryGetTranslation;

constexpr const char* kLoadingScreen = "Loading Screen";

GameOperationsDirector& Director() {
    return *GameOperationsDirector::inst;
}

/// The start of a message and its end, where the code is: analytics takes no long values.
std::string ShortForm(const std::string& message) {
    // Decoded first, so that the tail is counted in whole characters and does not begin inside a
    // multi-byte one. Of 120 characters the tail starts at 110; a message of three is its own
    // tail.
    const std::u32string characters = Text::Decode(message);
    const std::size_t tailLength = std::min<std::size_t>(characters.size(), 10);
    return Text::Truncate(message, 80) + "-" +
           Text::Encode(characters.substr(characters.size() - tailLength));
}

// A popup that is not hooked up leaves an error in the log instead of a null call.
void ShowPopup(const Ref<View>& popup, std::string_view name, std::string_view kind = "error") {
    if (popup) return popup->Show();
    Log::Error("The {} is empty. Please hookup an {} popup to GameOperationsDirector!", name, kind);
}

void FillErrorPopup(const std::string& message) {
    if (Director().ErrorText) Director().ErrorText->SetText(TryGetTranslation(message));
}

void ShowErrorPopup(const std::string& message) {
    FillErrorPopup(message);
    ShowPopup(Director().ErrorPopup, "ErrorPopup");
}

// The fill action is handed to the popup and not run here: the text label is shared, so filling it
// now would overwrite the message on screen.
void EnqueuePopup(const Ref<View>& view, std::string_view name, Action fill) {
    if (const Ref<Popup> popup = view.As<Popup>()) return popup->EnqueueWith(std::move(fill));
    Log::Error("The {} is empty. Please hookup a popup to GameOperationsDirector!", name);
}

// The event is logged before the attempt, so it counts requests and not successes; the result
// tells whether the address could be opened.
bool OpenStore(const std::string& url, const char* action) {
    Log::Info("Open url: {}", url);
    AnalyticsManager::LogEvent("ui_action", "action", action);
    return Application::OpenUrl(url);
}

}  // namespace

VM_DESCRIBE(BaseInitializer, PCGBehaviour) {
    VM_FIELDS(StepName, StepFlavorText);
}

VM_DESCRIBE(ApplicationManager, PCGBehaviour) {
    VM_FIELDS(orderedInitializers, stepDescriptionText, loadPercentBar, loadStepsBar, startupText,
              finalizeText);
}

void ApplicationManager::OnCreate() {
    // An earlier manager is still in inst when the load scene brings up a new one. Its state has
    // to be read before inst is overwritten and the old object destroyed.
    if (inst) TakeOverFrom(*inst);
    inst = this;
    DontDestroyOnLoad(GetObject());
    Scenes::ActiveSceneChanged().Add({this, &ApplicationManager::HandleActiveSceneChanged});

    Director().NetworkWaitView->SetActive(false);
    // During start-up the error popup's button is a retry that runs all steps again from the
    // first. FinishInitializers takes the listener off, so that later errors cannot restart the
    // start-up.
    if (const auto& button = Director().ErrorActionButton) {
        button->OnClick.Add({this, &ApplicationManager::InitializeSystems});
    }
    if (Director().ErrorPopup) Director().ErrorPopup->HideInstantly();
    if (ApplicationConstants::DevelopmentBuild) AotErrorMonitor::Begin();
}

void ApplicationManager::TakeOverFrom(ApplicationManager& old) {
    // A required update or a ban goes before an error, so a manager that recorded both passes on
    // only the former.
    if (old.pending.UpdateRequired || old.pending.Banned) {
        showing = {.UpdateRequired = old.pending.UpdateRequired, .Banned = old.pending.Banned};
        updateUrl = old.updateUrl;
        AnalyticsManager::SetCurrentScreen(kLoadingScreen, "Update");
    } else if (old.pending.Error) {
        ShowError(old.errorString);
    }
    old.SetEnabled(false);  // It would otherwise have one more update.
    Destroy(old.GetObject());
}

void ApplicationManager::OnStart() {
    // With a failure to show, the steps do not start by themselves. After an error the popup's
    // button starts them; an update or a ban leaves them unstarted.
    if (!showing.Any()) InitializeSystems();
}

void ApplicationManager::Update() {
    // From the request for a reload until the queue is empty nothing runs here, or a missing
    // connection would be reported as a new failure on every frame.
    if (reloadInProgress) return;
    // Comes before the next step, because an error shown here clears performAnotherStep and so
    // stops the sequence.
    HandleExits();
    if (std::exchange(performAnotherStep, false)) NextInitializer();
    if (currentInitializer) ShowProgress(currentInitializer->GetProgress());
}

// The start-up steps.

void ApplicationManager::InitializeSystems() {
    stepNdx = 0;
    if (loadStepsBar) {
        loadStepsBar->SetMax(static_cast<float>(orderedInitializers.size()));
        loadStepsBar->SetValueInstantly(0);
    }
    if (loadPercentBar) loadPercentBar->SetValueInstantly(0);
    ShowStepText(startupText);
    NextInitializer();
}

// stepNdx is raised right after the step is picked, so while a step runs it holds that step's
// number counted from 1. One past the last step, currentInitializer is null and the start-up
// finishes.
void ApplicationManager::NextInitializer() {
    currentInitializer = stepNdx < std::ssize(orderedInitializers) ? orderedInitializers[stepNdx] : nullptr;
    ++stepNdx;
    if (loadStepsBar) loadStepsBar->SetValue(static_cast<float>(stepNdx));
    ShowProgress(0);

    const Ref<BaseInitializer> step = currentInitializer;
    if (!step) return FinishInitializers();
    if (step->SetCurrentAnalyticsScreen()) AnalyticsManager::SetCurrentScreen(kLoadingScreen, step->StepName);
    ShowStepText(step->StepFlavorText.Key);
    // Completion only sets a flag, and Update starts the next step. A step that finishes at once
    // therefore does not start the next from inside its own callback.
    step->Initialize({this, [this] { performAnotherStep = true; }},
                     {this, &ApplicationManager::HandleStepAborted});
}

void ApplicationManager::FinishInitializers() {
    if (Director().ErrorActionButton) Director().ErrorActionButton->OnClick.RemoveAllOf(this);
    ShowStepText(finalizeText);
}

void ApplicationManager::HandleStepAborted(const std::string& message) {
    ShowError(message);
    Log::Error("Initialization Failed:\n{}", message);
}

void ApplicationManager::ShowStepText(const std::string& text) {
    if (stepDescriptionText) stepDescriptionText->SetText(TryGetTranslation(text));
}

void ApplicationManager::ShowProgress(float progressOfStep) {
    if (!loadPercentBar || orderedInitializers.empty()) return;
    // With 8 steps and the third half done, stepNdx is 3 and the bar stands at (2 + 0.5) / 8 =
    // 0.3125. After the last step stepNdx is 9 and the progress 0, which gives 8 / 8 = 1.
    const auto finishedSteps = static_cast<float>(stepNdx - 1);
    loadPercentBar->SetValueInstantly((finishedSteps + progressOfStep) /
                                      static_cast<float>(orderedInitializers.size()));
}

// The scene queue.

bool ApplicationManager::LoadGameScene(Action onLoaded) {
    if (IsGameScene()) return AnswerForCurrentScene(onLoaded);
    QueueScene(SceneNames::kGame, BeginSceneLoad(SceneNames::kGame, std::move(onLoaded)));
    return true;
}

// Queues the game scene although it is already the current one, which LoadGameScene would not do.
// Outside the game scene it refuses.
bool ApplicationManager::ReloadGameScene(Action onLoaded) {
    if (!IsGameScene()) return false;
    QueueScene(SceneNames::kGame, BeginSceneLoad(SceneNames::kGame, std::move(onLoaded)));
    return true;
}

bool ApplicationManager::LoadMainScene(Action onLoaded) {
    if (currentScene == SceneNames::kMain) return AnswerForCurrentScene(onLoaded);
    // Marks the main scene as current and loading before the player data is asked for, so a second
    // call during the request is refused and does not send another. The scene is queued only once
    // the data is there.
    const Action finish = BeginSceneLoad(SceneNames::kMain, std::move(onLoaded));
    PlayerManager::inst->RetrievePlayerData({this, [this, finish] { QueueScene(SceneNames::kMain, finish); }},
                                            {this, &ApplicationManager::HandleCatastrophicFailure});
    return true;
}

/// Gives what is to be done once the scene is up.
Action ApplicationManager::BeginSceneLoad(const std::string& name, Action onLoaded) {
    AnalyticsManager::SetCurrentScreen("Loading", "Load " + name);
    loadingScene = true;
    currentScene = name;
    return {this, [this, name, onLoaded] {
                // Cleared before onLoaded runs, so that a request for this same scene from inside
                // it is answered and not refused. currentScene was already set when the load was
                // asked for, not when it ended.
                loadingScene = false;
                AnalyticsManager::SetCurrentScreen("Loading", "Load " + name + " Complete");
                onLoaded();
            }};
}

bool ApplicationManager::AnswerForCurrentScene(const Action& onLoaded) const {
    // While the scene is still loading the caller gets false and its action is dropped, not kept
    // for later.
    if (loadingScene) return false;
    onLoaded();
    return true;
}

void ApplicationManager::QueueScene(std::string name, Action onLoaded) {
    sceneQueue.push_back({std::move(name), std::move(onLoaded)});
    // The entry being loaded stays at the head until AdvanceQueue removes it. A size of 1 thus
    // means that nothing was loading, and this entry starts at once; otherwise it waits its turn.
    if (sceneQueue.size() == 1) LoadHeadOfQueue();
}

void ApplicationManager::LoadHeadOfQueue() {
    Scenes::LoadAsync(sceneQueue.front().Name)->Completed.Add(sceneQueue.front().OnLoaded);
}

void ApplicationManager::HandleActiveSceneChanged() {
    Director().DelaySingleFrame({this, &ApplicationManager::AdvanceQueue});
}

void ApplicationManager::AdvanceQueue() {
    // A manager's queue starts empty, so a change to a scene it did not queue can find nothing to
    // remove.
    if (!sceneQueue.empty()) sceneQueue.pop_front();
    if (sceneQueue.empty()) {
        // Cleared only when nothing is left to load. If a reload was requested during another
        // load, that load's end does not yet let Update run again.
        reloadInProgress = false;
    } else {
        LoadHeadOfQueue();
    }
    // Only a match waits for its connection behind this view: a match that is left before it is back, as
    // when its room closes while its scene reloads, takes the view along.
    if (Scenes::ActiveName() != SceneNames::kGame) Director().ReconnectView->SetActive(false);
}

void ApplicationManager::ForceLoadScene() {
    // Reset by hand, because the entries dropped below take along the callbacks that would have
    // done it.
    loadingScene = false;
    currentScene = SceneNames::kLoad;
    // The head is already loading and stays; what waits behind it is dropped. A queue of main and
    // game becomes main and load.
    if (sceneQueue.size() > 1) sceneQueue.resize(1);
    QueueScene(SceneNames::kLoad, {});
}

// The failure exits.

void ApplicationManager::ReloadGame() {
    // The first call wins; further ones during the same reload do nothing.
    if (std::exchange(reloadInProgress, true)) return;
    AnalyticsManager::LogEvent("ui_action", "action", "reloadGame");
    ForceLoadScene();
}

// The url and the pending flag are for the next manager, which reads them in TakeOverFrom. The
// popup is shown there, after the load scene has replaced the current one.
void ApplicationManager::HandleUpdateRequired(const std::string& url) {
    Log::Error("Update Required");
    pending.UpdateRequired = true;
    updateUrl = url;
    AnalyticsManager::LogEvent("cat_update", "u", url);
    ForceLoadScene();
}

void ApplicationManager::HandlePlayerBanned() {
    pending.Banned = true;
    AnalyticsManager::LogEvent("cat_banned");
    ForceLoadScene();
}

// Further failures during a reload replace the message but cause no second reload, since
// ReloadGame returns early. The next manager shows the last message stored.
void ApplicationManager::HandleCatastrophicFailure(const std::string& message) {
    loadingScene = false;
    Log::Error("{}", message);
    pending.Error = true;
    errorString = message;
    AnalyticsManager::LogEvent("cat_error", "m", ShortForm(message));
    ReloadGame();
}

void ApplicationManager::HandleExits() {
    // Drops the running step, so that Update no longer shows its progress under the popup.
    if (showing.Any()) currentInitializer = nullptr;
    // These two flags are not cleared, so the popup is shown again on each frame and cannot be
    // closed for good. An error, by contrast, is shown once and its flag taken back.
    if (showing.UpdateRequired) return ShowPopup(Director().UpdateRequiredPopup, "UpdatePopup");
    if (showing.Banned) return ShowPopup(Director().BannedPopup, "BannedPopup");
    if (std::exchange(showing.Error, false)) {
        performAnotherStep = false;
        return ShowErrorPopup(errorString);
    }

    // While the error popup is open, neither the connection check nor the reload runs, so the
    // player can read it. A reload asked for by ShowSimpleError thus begins after it is closed.
    if (Director().ErrorPopup && Director().ErrorPopup->IsVisible()) return;
    if (!InternetAndGeoManager::HasInternetAccess()) {
        HandleCatastrophicFailure(
            GameUtils::ErrorWithCode(ApplicationConstants::ErrorGenericConnection, "App00."));
    } else if (reloadAfterError) {
        ReloadGame();
    }
}

// Only records the error; HandleExits shows the popup on a later pass of Update. This lets
// TakeOverFrom call it while the manager is still being set up.
void ApplicationManager::ShowError(const std::string& message) {
    errorString = message;
    showing.Error = true;
    ReportPopup("Error", message);
    AnalyticsManager::SetCurrentScreen(kLoadingScreen, "Error");
}

void ApplicationManager::ShowSimpleError(const std::string& message, bool reloadAfterClose) {
    FillSimpleError(message, reloadAfterClose);
    ShowPopup(Director().ErrorPopup, "ErrorPopup");
}

void ApplicationManager::ShowSimpleMessage(const std::string& message) {
    FillSimpleMessage(message);
    ShowPopup(Director().MessagePopup, "MessagePopup", "message");
}

void ApplicationManager::QueueSimpleError(const std::string& message, bool reloadAfterClose) {
    EnqueuePopup(Director().ErrorPopup, "ErrorPopup",
                 {this, [this, message, reloadAfterClose] { FillSimpleError(message, reloadAfterClose); }});
}

void ApplicationManager::QueueSimpleMessage(const std::string& message) {
    EnqueuePopup(Director().MessagePopup, "MessagePopup",
                 {this, [this, message] { FillSimpleMessage(message); }});
}

void ApplicationManager::FillSimpleError(const std::string& message, bool reloadAfterClose) {
    // Set together with the text, since it decides what follows when this message is closed: with
    // true HandleExits reloads the game, with false play goes on.
    reloadAfterError = reloadAfterClose;
    ReportPopup("Error", message);
    FillErrorPopup(message);
}

void ApplicationManager::FillSimpleMessage(const std::string& message) {
    ReportPopup("Message", message);
    if (Director().MessageText) Director().MessageText->SetText(TryGetTranslation(message));
}

void ApplicationManager::ReportPopup(const std::string& title, const std::string& message) {
    AnalyticsManager::LogEvent("popup_shown", {{"popup_title", title}, {"popup_msg", ShortForm(message)}});
}

void ApplicationManager::LaunchAppStore() {
    // The address that came with the required update is preferred; without one the built-in store
    // page is used.
    const std::string address = updateUrl.empty() ? ApplicationConstants::StoreUrl : updateUrl;
    if (OpenStore(address, "launchStoreUpdate")) return;
    // The update popup stays up, since the game cannot go on; the shell's message goes over it.
    Device::SetClipboard(address);
    // The message also contains the address, for a device where nothing could open it.
    ShowSimpleMessage(Text::Format(Localization::Translate("Shell_No_Store_Message"), address));
}

bool ApplicationManager::LaunchAppStoreDirect() {
    return OpenStore(ApplicationConstants::StoreUrl, "launchStore");
}

// Waits are counted, so with two under way the view stays until both have been popped.
void ApplicationManager::PushNetworkWait() {
    ++networkWaitCount;
    Director().NetworkWaitView->SetActive(true);
}

void ApplicationManager::PopNetworkWait() {
    // Kept at 0 or above. Otherwise one extra pop would give -1, the next push 0 and its pop -1
    // again, and the view would stay on screen.
    networkWaitCount = std::max(networkWaitCount - 1, 0);
    if (networkWaitCount == 0) Director().NetworkWaitView->SetActive(false);
}

// Makes these calls available to interface events. inst is read on each call and not stored,
// because a reload puts a new manager in its place.
VM_DESCRIBE(ApplicationManagerUIController, PCGBehaviour) {
    VM_ACTIONS(ReloadGame, ShowSimpleError, CopyTextFieldToClipboard, CopyStringToClipboard);
}

void ApplicationManagerUIController::ReloadGame() {
    ApplicationManager::inst->ReloadGame();
}

void ApplicationManagerUIController::ShowSimpleError(const std::string& message) {
    ApplicationManager::inst->ShowSimpleError(TryGetTranslation(message));
}

void ApplicationManagerUIController::CopyTextFieldToClipboard(const Ref<Label>& field) {
    CopyStringToClipboard(field->GetText());
}

void ApplicationManagerUIController::CopyStringToClipboard(const std::string& text) {
    Device::SetClipboard(text);
}

}  // namespace vm
