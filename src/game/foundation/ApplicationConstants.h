// The build's settings and the constants that the whole client shares. Keys and ids are never logged.
#pragma once

#include <array>
#include <string_view>

#include "game/foundation/ui/PreferenceGetter.h"

namespace vm::ApplicationConstants {

/// Adds developer commands, logs and screens.
constexpr bool DevelopmentBuild = VM_DEVELOPMENT;

constexpr const char* Environment = "prod";
constexpr const char* DefaultURL = "";

// These come from cmake/Settings.cmake.
/// The start-up document: the main address, then three fallbacks.
extern const char* const PCGRegionListURL;
extern const char* const PCGRegionListURLBackup;
extern const char* const PCGRegionListURLBackup2;
extern const char* const PCGRegionListURLBackup3;
extern const char* const RealtimeDatabasePrefix;
extern const char* const PCGLinkURL;
/// The web site, which also hosts the pictures of link previews.
extern const char* const PCGWebURL;
extern const char* const StoreProviderToken;
/// 86 letters, digits and underscores.
extern const char* const AdsSdkKey;
extern const char* const AttributionDevKey;
extern const char* const AttributionAppId;
/// The rewarded videos' ad unit: 16 lower-case hexadecimal digits.
extern const char* const ProgressiveAdUnitId;
extern const char* const VictoryAdUnitId;

constexpr const char* StoreUrl = "market://details?id=com.pellucorgames.vaultmarch";
/// What the backend and analytics know this client as.
constexpr const char* Platform = "google";

// Localization terms.
constexpr const char* ErrorGeneric = "Error_Generic";
constexpr const char* ErrorGenericConnection = "Error_Generic_Connection";
constexpr const char* ErrorUserSignedOut = "Error_User_Signed_Out";
constexpr const char* ErrorGrantMatchRewardsFailure = "Error_Grant_Match_Rewards_Failure";
constexpr const char* ErrorUserAlreadyOnline = "Error_User_Already_Online";
constexpr const char* ErrorMatchmakingConnection = "Error_Matchmaking_Connection";
constexpr const char* MessageMaintenance = "Message_Maintenance";

/// On for the left-handed layout.
inline const PreferenceGetter PrefControlStyle{"PREF_LEFT_CONTROLS", "", false};

constexpr std::array<std::string_view, 6> WeaponCategories{"Sword",   "Bow",    "Axe",
                                                           "Daggers", "Glaive", "Staff"};
constexpr std::array<std::string_view, 2> WeaponClasses{"Melee", "Ranged"};
constexpr std::array<std::string_view, 6> WeaponElements{"Neutral",   "Fire", "Ice",
                                                         "Lightning", "Holy", "Dark"};

}  // namespace vm::ApplicationConstants
