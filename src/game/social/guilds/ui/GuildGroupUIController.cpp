/*
 * Chooses which state the guild tab shows and opens a guild's page from its id. Enabling presents
 * the locked, no-guild or own-guild state, and while the tab is enabled a removal event switches
 * it to no guild. OpenGuild fetches a summary, loads it, then shows the group view and the roster.
 * isOpeningGuild marks the one network wait held, so finishing, restarting or hiding can release
 * it.
 */
#include "game/social/guilds/ui/GuildGroupUIController.h"

#include "game/foundation/ApplicationManager.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/localization/LocalizationUtilities.h"
#include "game/foundation/ui/ViewUIController.h"
#include "game/player/PlayerManager.h"
#include "game/social/guilds/GuildManager.h"
#include "game/social/guilds/ui/GuildRosterUIController.h"

namespace vm {

VM_DESCRIBE(GuildGroupUIController, PCGBehaviour) {
    VM_REQUIRED(guildGroupViewUIController, guildRosterViewUIController, guildRosterUIController);
    VM_FIELDS(onNotInGuild, onInGuild, onGuildsLocked);
    VM_ACTIONS(ShowDefaultGuildView);
}

void GuildGroupUIController::OnEnable() {
    if (!shouldSkipAutoPresent) ShowDefaultGuildView();
    EventManager::StartListening(GuildManager::Event_RemovedFromGuild,
                                 {this, &GuildGroupUIController::HandleRemoved});
}

// Hiding stops the guild's opening, whose wait indicator would otherwise cover every screen.
void GuildGroupUIController::OnDisable() {
    EventManager::StopListening(GuildManager::Event_RemovedFromGuild,
                                {this, &GuildGroupUIController::HandleRemoved});
    EndWait();
}

// Clears the flag and pops in one step, so a second call does nothing and leaves waits pushed
// elsewhere alone.
void GuildGroupUIController::EndWait() {
    if (std::exchange(isOpeningGuild, false)) ApplicationManager::inst->PopNetworkWait();
}

void GuildGroupUIController::HandleRemoved() {
    onNotInGuild.Invoke();
}

void GuildGroupUIController::ShowDefaultGuildView() {
    const Ptr<GuildManager>& guilds = PlayerManager::inst->GetGuildManager();
    if (!guilds || !guilds->IsGuildsUnlocked()) return onGuildsLocked.Invoke();
    (guilds->isInGuild ? onInGuild : onNotInGuild).Invoke();
}

void GuildGroupUIController::ShowInfoForGuildID(const std::string& guildId) {
    StartRoutine(OpenGuild(guildId));
}

Routine GuildGroupUIController::OpenGuild(std::string guildId) {
    // An opening already under way gives up its wait here, which keeps pushes and pops paired.
    EndWait();
    isOpeningGuild = true;
    ApplicationManager::inst->PushNetworkWait();
    const TaskSource<Ptr<GuildSummaryData>> read;
    // Both callbacks complete one awaited value: a failed fetch gives null and ends in the same
    // error as a failed load.
    PlayerManager::inst->GetGuildManager()->FetchGuildSummaryData(
        guildId, Unowned([read](Ptr<GuildSummaryData> guild) { read.SetResult(guild); }),
        Unowned([read] { read.SetResult(nullptr); }));
    Ptr<LoadedGuildSummaryData> loaded;
    if (const Ptr<GuildSummaryData> guild = co_await read.GetTask()) {
        try {
            loaded = co_await guild->LoadAsync();
        } catch (const std::exception& failure) {
            Log::Error("The guild could not be loaded: {}", failure.what());
        }
    }
    EndWait();
    if (!loaded) {
        co_return ApplicationManager::inst->ShowSimpleError(
            LocalizationUtilities::TryGetTranslation("guild_generic_load_error"));
    }
    // Showing the group view can enable this component, and OnEnable would then present the
    // default state over the requested guild.
    shouldSkipAutoPresent = true;
    guildGroupViewUIController->Show();
    shouldSkipAutoPresent = false;
    guildRosterUIController->InitializeWithGuildData(loaded, false);
    guildRosterViewUIController->Show();
}

}  // namespace vm
