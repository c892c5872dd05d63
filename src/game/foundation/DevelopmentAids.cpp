/*
 * Reports serializer types that lack AOT support to the crash reporter, and implements an
 * event-driven callback list, a time-scale override and the lookup of a developer's server
 * address. The log watcher lives in process state, apart from the scene components.
 */
#include "game/foundation/DevelopmentAids.h"

#include "core/ProcessState.h"
#include "game/foundation/ApplicationConstants.h"
#include "game/foundation/EventManager.h"
#include "online/Sinks.h"

namespace vm {
namespace {

/// What stands before and after the type's name in the messages that tell of an AOT failure.
constexpr std::pair<std::string_view, std::string_view> kAotMessages[] = {
    {"'", "' failed due to missing AOT support"},
    {"AOT serializer was missing for type '", "'"},
    {"No AOT serializer was pre-generated for the type '", "'"},
};

/// Listens to the log for as long as it exists.
struct AotWatcher : Object {
    AotWatcher() { Log::MessageLogged().Add({this, &AotWatcher::Inspect}); }

    // Stops at the first pattern that yields a name. The line it logs itself holds no quote, so it
    // matches no pattern if it comes back here.
    void Inspect(LogLevel, std::string_view message) {
        for (const auto& [before, after] : kAotMessages) {
            const std::string_view type = NameBetween(message, before, after);
            if (type.empty()) continue;
            CrashReports::Log(fmt::format("AOT failure for type {}", type));
            return Log::Info("Captured AOT failure for type {}", type);
        }
    }

    // Tries every occurrence of the opening text, since a quote may belong to another word. In
    // "'A' and 'B' failed due to missing AOT support" the candidates are A, " and " and B, and B
    // alone has the closing text after it.
    static std::string_view NameBetween(std::string_view text, std::string_view before,
                                        std::string_view after) {
        for (auto at = text.find(before); at != text.npos; at = text.find(before, at + 1)) {
            const std::string_view rest = text.substr(at + before.size());
            const std::string_view name = rest.substr(0, rest.find('\''));
            if (rest.substr(name.size()).starts_with(after)) return name;
        }
        return {};
    }
};

ProcessState<std::optional<AotWatcher>> aotWatcher;

}  // namespace

void AotErrorMonitor::Begin() {
    // Built in place, because the listener holds the watcher's address.
    if (!*aotWatcher) aotWatcher->emplace();
}

VM_DESCRIBE(TestViewsManager, PCGBehaviour) {
    VM_FIELDS(InitializationActions);
}

void TestViewsManager::OnStart() {
    EventManager::StartListening("PlayerInitialized", {this, &TestViewsManager::OnPlayerInitialized});
}

void TestViewsManager::OnPlayerInitialized() {
    InitializationActions.Invoke();
}

VM_DESCRIBE(TimeScaleOverride, PCGBehaviour) {
    VM_FIELDS(timeScale, overrideEnabled);
}

// Writes the scale again each frame; clearing overrideEnabled ends the writes but leaves the last
// scale standing.
void TimeScaleOverride::Update() {
    if (overrideEnabled) Time::SetScale(timeScale);
}

VM_DESCRIBE(PCGDevSettingsSO, PCGSerializedAsset) {
    VM_FIELDS(OverrideURL);
}

std::optional<std::string> PCGDevSettingsSO::TryGetOverrideURL() {
    if (!ApplicationConstants::DevelopmentBuild) return std::nullopt;
    const auto settings = Assets::Find<PCGDevSettingsSO>(kAddress);
    if (!settings || settings->OverrideURL.empty()) return std::nullopt;
    return settings->OverrideURL;
}

}  // namespace vm
