#pragma once

#include "online/Sinks.h"

/// The one gateway for usage analytics. Events also go, as text, to install attribution. Parameters are
/// integers, floating numbers or text; a null one is left out.
namespace vm::AnalyticsManager {

/// What the attribution service calls these two parameters.
constexpr const char* PARAM_REVENUE = Attribution::kRevenueParameter;
constexpr const char* PARAM_CURRENCY = Attribution::kCurrencyParameter;

void LogEvent(const std::string& name, const Dict& parameters = {});
void LogEvent(const std::string& name, const std::string& parameter, const std::string& value);
void LogAnalyticsOnlyEvent(const std::string& name, const Dict& parameters);
void SetCurrentScreen(const std::string& screenName, const std::string& screenClass);
void SetUserId(const std::string& userId);
void SetUserProperty(const std::string& name, const std::string& value);

}  // namespace vm::AnalyticsManager
