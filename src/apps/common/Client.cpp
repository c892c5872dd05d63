/*
 * Runs the game client as one object that its owner steps, draws, pauses and restarts. The
 * constructor opens the profile, the log and the connectivity, then boots; Restart boots again
 * over the same profile and connectivity after clearing the process state. Step moves the clock
 * and the network before the frame, so a frame sees what has arrived. CanPlay and IsStartingUp
 * only report how far the start has come.
 */
#include "apps/common/Client.h"

#include <charconv>

#include "apps/common/Connectivity.h"
#include "core/ProcessState.h"
#include "core/Random.h"
#include "engine/Frame.h"
#include "engine/device/Device.h"
#include "engine/device/Preferences.h"
#include "engine/device/Profile.h"
#include "engine/render/DrawList.h"
#include "engine/render/PictureCache.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/Button.h"
#include "engine/ui/Ui.h"
#include "game/foundation/ApplicationManager.h"
#include "game/player/PlayerManager.h"
#include "online/LocalNetwork.h"
#include "online/Online.h"
#include "online/Sinks.h"

namespace vm {
namespace {

/// The last of them is built once the player's document is in.
bool HasEveryManager() {
    const Ref<PlayerManager> player = PlayerManager::inst;
    // IsInitialized is asked first, so player is not dereferenced before then.
    return PlayerManager::IsInitialized() && player->GetShopManager() && player->GetTalentsManager() &&
           player->GetScheduleManager() && player->GetEventsManager() &&
           player->GetWeeklyTournamentManager() && player->GetBattlePassManager() &&
           player->GetTokenPoolManager() && player->GetQuestManager() && player->GetMailManager() &&
           player->GetPromoCodeManager() && player->GetGuildManager() && player->GetLeaderboardManager() &&
           player->GetDailyRewardManager();
}

/// Found by its name, so that it is the same in every language.
bool ReachesPlayButton() {
    const Ref<GameObject> object = Scenes::Find("PlayButton");
    const Ref<Button> button = object ? object->GetComponent<Button>() : nullptr;
    if (!button || !button->IsInteractable()) return false;
    const std::optional<Rect> rect = Ui::ScreenRectOf(object);
    return rect && Ui::Reaches(object, rect->Center());
}

}  // namespace

// The order matters: the log and the backend folder lie inside the profile, and Boot joins through
// connectivity.
Client::Client(ClientOptions clientOptions)
    : options(std::move(clientOptions)), overlay(std::make_unique<DrawList>()) {
    Profile::Open(options.ProfileFolder);
    Log::OpenFile(Profile::Folder() / "vaultmarch.log");
    connectivity =
        std::make_unique<Connectivity>(options.Server, Profile::Folder() / "backend", options.Seed);
    Boot();
}

// Process state goes while the connectivity and the profile still exist, since objects may use
// them on their way out.
Client::~Client() {
    PictureCache::Prune();
    ResetProcessState();
    connectivity.reset();
    Profile::Close();
}

// Clears the pause too, or a client restarted while paused would load no frame.
void Client::Boot() {
    // Another seed for every start, or a restarted client would make up the same ids again.
    Random::Shared() = Random(options.Seed + bootCount++);
    isPaused = false;
    connectivity->Join();
    if (!options.DeepLink.empty()) OpenLink(options.DeepLink);
    Scenes::LoadAsync(options.FirstScene);
}

void Client::Step(double seconds) {
    Time::AdvanceVirtualClock(seconds);
    connectivity->Step();
    // A pause stops only the frames; the clock and the connectivity go on.
    if (!isPaused) StepFrame(seconds);
}

void Client::Draw(Renderer& renderer) {
    overlay->Clear();
    Ui::Draw(*overlay);
    renderer.Render(*overlay);
}

void Client::SetPaused(bool shouldPause) {
    // Setting the state it already has does nothing, so scenes hear of each change once.
    if (std::exchange(isPaused, shouldPause) == shouldPause) return;
    Scenes::NotifyPause(shouldPause);
    // A program in the background may be ended without warning.
    if (shouldPause) Preferences::Save();
}

bool Client::CanPlay() const {
    return Scenes::ActiveName() == SceneNames::kMain && HasEveryManager() && ReachesPlayButton();
}

bool Client::IsStartingUp() const {
    // Also false before the manager exists, so false alone does not mean that the start is over.
    return ApplicationManager::inst && ApplicationManager::inst->IsStartingUp();
}

void Client::OpenLink(const std::string& link) {
    // Only a link that DynamicLinks does not take goes on to the application.
    if (!DynamicLinks::Open(link)) Application::ActivateDeepLink(link);
}

void Client::Restart(std::string deepLink) {
    // A killed client says no goodbye, whatever its objects try on their way out.
    connectivity->GetNetwork().DropConnections();
    Online::Join(nullptr, {});
    ResetProcessState();
    options.DeepLink = std::move(deepLink);
    Boot();
}

void Client::Quit() {
    // Notified before the save, so that preferences set in response are written too.
    Scenes::NotifyQuit();
    Preferences::Save();
}

// Reads "1280x720" as 1280 by 720. Without a cross, the second side is empty and refused.
glm::ivec2 ParseScreenSize(std::string_view text) {
    const auto side = [text](std::string_view digits) {
        int pixels = 0;
        // The whole side must be digits, so "720x2" fails at its cross. Empty or overflowing
        // digits pass this test but leave pixels at 0, which the range check refuses.
        const bool isNumber = std::from_chars(digits.begin(), digits.end(), pixels).ptr == digits.end();
        if (!isNumber || pixels < 64 || pixels > 8192) {
            throw Error("\"{}\" is no size: expected WIDTHxHEIGHT, each from 64 to 8192", text);
        }
        return pixels;
    };
    const size_t cross = text.find('x');
    return {side(text.substr(0, cross)), side(cross == text.npos ? "" : text.substr(cross + 1))};
}

}  // namespace vm
