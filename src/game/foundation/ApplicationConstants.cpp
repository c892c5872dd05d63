/*
 * Gives the settings that the header declares their values, from macros that the build must
 * define; a missing one stops the compilation here.
 */
#include "game/foundation/ApplicationConstants.h"

namespace vm::ApplicationConstants {

// The included header matters: without its extern declarations, const pointers at namespace scope
// would be local to this file.
const char* const PCGRegionListURL = VM_STARTUP_URL;
const char* const PCGRegionListURLBackup = VM_STARTUP_URL_BACKUP;
const char* const PCGRegionListURLBackup2 = VM_STARTUP_URL_BACKUP2;
const char* const PCGRegionListURLBackup3 = VM_STARTUP_URL_BACKUP3;
const char* const RealtimeDatabasePrefix = VM_DATABASE_PREFIX;
const char* const PCGLinkURL = VM_LINK_URL;
const char* const PCGWebURL = VM_WEB_URL;
const char* const StoreProviderToken = VM_STORE_PROVIDER_TOKEN;
const char* const AdsSdkKey = VM_ADS_SDK_KEY;
const char* const AttributionDevKey = VM_ATTRIBUTION_DEV_KEY;
const char* const AttributionAppId = VM_ATTRIBUTION_APP_ID;
const char* const ProgressiveAdUnitId = VM_PROGRESSIVE_AD_UNIT_ID;
const char* const VictoryAdUnitId = VM_VICTORY_AD_UNIT_ID;

}  // namespace vm::ApplicationConstants
