/*
 * Passes events, screens and user data to analytics, and some of them to attribution as well.
 * LogEvent filters its parameters through ToTyped and gives attribution the same set as text,
 * while LogAnalyticsOnlyEvent, SetCurrentScreen and SetUserProperty leave attribution out.
 */
#include "game/foundation/AnalyticsManager.h"

#include "core/Log.h"
#include "game/foundation/util/GameUtils.h"

namespace vm::AnalyticsManager {
namespace {

Dict ToTyped(const Dict& parameters) {
    Dict typed;
    for (const auto& [name, value] : parameters) {
        if (!value.HasValue()) continue;
        const bool isKnownType = value.IsNumber() || value.IsString();
        // A value of another type is reported but still sent, as text, so that the event keeps the
        // parameter.
        if (!isKnownType) Log::Error("Unrecognized analytics type for key {}", name);
        typed.Set(name, isKnownType ? value : value.ToString());
    }
    return typed;
}

Dict ToTexts(const Dict& parameters) {
    Dict texts;
    for (const auto& [name, value] : parameters) texts.Set(name, value.ToString());
    return texts;
}

}  // namespace

void LogEvent(const std::string& name, const Dict& parameters) {
    const Dict typed = ToTyped(parameters);
    Analytics::LogEvent(name, typed);
    // Made from the typed set, so the nulls dropped there are missing here too.
    Attribution::SendEvent(name, ToTexts(typed));
}

void LogEvent(const std::string& name, const std::string& parameter, const std::string& value) {
    LogEvent(name, Dict{{parameter, value}});
}

void LogAnalyticsOnlyEvent(const std::string& name, const Dict& parameters) {
    Analytics::LogEvent(name, ToTyped(parameters));
    std::string pairs;
    // The development log takes the raw parameters, nulls included, with a comma after each: a
    // level of 3 gives {level : 3,}.
    for (const auto& [key, value] : parameters) pairs += fmt::format("{} : {},", key, value);
    GameUtils::LogDev(fmt::format("EVENT - {} {{{}}}", name, pairs));
}

void SetCurrentScreen(const std::string& screenName, const std::string& screenClass) {
    Analytics::LogEvent(Analytics::kScreenViewEvent, {{Analytics::kScreenClassParameter, screenClass},
                                                      {Analytics::kScreenNameParameter, screenName}});
}

void SetUserId(const std::string& userId) {
    Analytics::SetUserId(userId);
    Attribution::SetCustomerUserId(userId);
}

void SetUserProperty(const std::string& name, const std::string& value) {
    Analytics::SetUserProperty(name, value);
}

}  // namespace vm::AnalyticsManager
