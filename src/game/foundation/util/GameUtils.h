#pragma once

#include "core/Ref.h"
#include "core/Value.h"

namespace vm {

class Renderable;

/// The layers that the bodies of characters are on.
namespace CharacterLayers {

constexpr std::string_view kFriendly = "Friendly";
constexpr std::string_view kHostile = "Hostile";
/// The hostile character that the local player targets.
constexpr std::string_view kTargeted = "Targeted";
/// Those on the victory stage.
constexpr std::string_view kVictory = "Victory";

}  // namespace CharacterLayers

namespace GameUtils {

/// To the error log, and to the crash reporter as a non-fatal error.
void LogException(const std::exception& failure, std::string_view message);
void LogException(const std::exception_ptr& failure, std::string_view message);
/// To the log and to the crash reporter's log.
void LogProduction(std::string_view message);
/// Only in development builds.
void LogDev(std::string_view message);

/// A failure as the player reads it: the term's translation, " Code " and the code as given ("App00.").
std::string ErrorWithCode(std::string_view term, std::string_view code);

/// Adds "appv", "lang", "ccode" and "plat". Throws if the request holds one of them already.
void InsertGlobalRequestParams(const Dict& request);
/// The version up to and including its last point. Players can share a lobby when theirs are equal.
std::string GetCompatibilityVersion();

/// The two largest units of a span, such as "2d 5h".
std::string SpanToTimeString(double seconds, bool useMillisecond = false);
/// The same without seconds: "Soon" below a minute.
std::string SpanToTimeStringWithSoon(double seconds);
std::string DateTimeToTimeAgoString(DateTime time, DateTime now);
/// "1:23.<size=80%>456". Hours are dropped.
std::string MillisToTimeString(int milliseconds);
/// Rounded down to a whole second.
double ConvertToUnixTimestampSeconds(DateTime time);

bool IsRendererOnCharacterLayer(const Ref<Renderable>& renderer);

}  // namespace GameUtils
}  // namespace vm
