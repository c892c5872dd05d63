// - Every scene load but the boot's and the last start-up step's goes through one queue, one at a time.
// - Reloading the game is a forced load of "Load". That scene brings a new shell, which takes over the exit
//   that the old one left pending and shows it, or else runs the start-up steps again.
// - Whatever a shell has asked for (a queue advance, a fetch, a step's answer) is dropped with it.
#pragma once

#include <deque>

#include "game/foundation/BaseInitializer.h"

namespace vm {

class Label;
class ProgressBar;
class View;

/// The names of the scenes that follow the boot.
namespace SceneNames {

constexpr const char* kLoad = "Load";
constexpr const char* kMain = "Main";
constexpr const char* kGame = "Game";

}  // namespace SceneNames

/// The application shell: the scene queue, the start-up steps, the failure exits and the network-wait count.
class ApplicationManager : public PCGBehaviour {
public:
    static inline Ref<ApplicationManager> inst;

    std::vector<Ref<BaseInitializer>> orderedInitializers;
    Ref<Label> stepDescriptionText;
    Ref<ProgressBar> loadPercentBar;
    Ref<ProgressBar> loadStepsBar;
    std::string startupText = "Starting Up...";
    std::string finalizeText = "Finalizing...";

    /// The scene that is current or being loaded. The last start-up step sets it for the one that it loads.
    std::string currentScene = SceneNames::kLoad;

    // What the play flow and the menus remember across a match.
    bool isReturningFromMatch = false;
    bool shouldShowVideoPopup = false;
    std::string returningFromEventId;
    std::string returningFromCustomMatchId;

    /// Runs the start-up steps from the first.
    void InitializeSystems();
    /// From the first start-up step until the last is done or one fails.
    bool IsStartingUp() const { return static_cast<bool>(currentInitializer); }

    /// False while "Game" is still loading. When it is up already, calls back at once.
    bool LoadGameScene(Action onLoaded = {});
    /// False unless "Game" is current.
    bool ReloadGameScene(Action onLoaded = {});
    /// As LoadGameScene, but fetches the player document first.
    bool LoadMainScene(Action onLoaded = {});
    bool IsGameScene() const { return currentScene == SceneNames::kGame; }
    /// Does nothing during a reload.
    void ReloadGame();

    /// An empty address stands for the store's.
    void HandleUpdateRequired(const std::string& url);
    void HandlePlayerBanned();
    /// The message is translated and carries its code.
    void HandleCatastrophicFailure(const std::string& message);
    /// At once: the answer to what the player did.
    void ShowSimpleError(const std::string& message, bool reloadAfterClose = false);
    void ShowSimpleMessage(const std::string& message);
    /// In turn after the popups queued before: a notice that comes by itself, such as a lobby closed by its
    /// leader or a popup that the backend sends.
    void QueueSimpleError(const std::string& message, bool reloadAfterClose = false);
    void QueueSimpleMessage(const std::string& message);
    /// Tells analytics that a popup was shown.
    static void ReportPopup(const std::string& title, const std::string& message);

    /// Opens the address that came with the update exit.
    void LaunchAppStore();
    /// Says whether the store's page could be opened.
    bool LaunchAppStoreDirect();

    void PushNetworkWait();
    void PopNetworkWait();

private:
    /// Puts the message into the shell's popup, as it shows.
    void FillSimpleError(const std::string& message, bool reloadAfterClose);
    void FillSimpleMessage(const std::string& message);

    /// The ways out of the game. Of several, the earliest listed wins.
    struct Exits {
        bool UpdateRequired = false;
        bool Banned = false;
        bool Error = false;

        bool Any() const { return UpdateRequired || Banned || Error; }
    };

    struct QueuedScene {
        std::string Name;
        Action OnLoaded;
    };

    void OnCreate() override;
    void OnStart() override;
    void Update() override;

    void TakeOverFrom(ApplicationManager& old);
    void ShowError(const std::string& message);
    void HandleExits();

    void NextInitializer();
    void FinishInitializers();
    void HandleStepAborted(const std::string& message);
    void ShowStepText(const std::string& text);
    void ShowProgress(float progressOfStep);

    Action BeginSceneLoad(const std::string& name, Action onLoaded);
    bool AnswerForCurrentScene(const Action& onLoaded) const;
    void QueueScene(std::string name, Action onLoaded);
    void LoadHeadOfQueue();
    void HandleActiveSceneChanged();
    void AdvanceQueue();
    void ForceLoadScene();

    Ref<BaseInitializer> currentInitializer;
    /// Counts from 1.
    int stepNdx = 0;
    bool performAnotherStep = false;

    /// What this shell shows, and what it leaves for the next one to show.
    Exits showing;
    Exits pending;
    std::string errorString;
    std::string updateUrl;
    bool reloadAfterError = false;

    /// Its head is the load in progress.
    std::deque<QueuedScene> sceneQueue;
    bool loadingScene = false;
    bool reloadInProgress = true;
    int networkWaitCount = 0;
};

/// The shell's operations for controls, which cannot refer to it across scenes.
class ApplicationManagerUIController : public PCGBehaviour {
public:
    void ReloadGame();
    void ShowSimpleError(const std::string& message);
    void CopyTextFieldToClipboard(const Ref<Label>& field);
    void CopyStringToClipboard(const std::string& text);
};

}  // namespace vm
