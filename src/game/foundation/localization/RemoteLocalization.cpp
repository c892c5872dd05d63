/*
 * Turns a notification key into the text to show in two steps: remote config gives the name of a
 * term, then the localization gives that term's translation. Defaults builds its dictionary from
 * the same key list, so a key added to the list gets its default value too.
 */
#include "game/foundation/localization/RemoteLocalization.h"

#include "game/foundation/RemoteConfigManager.h"
#include "game/foundation/localization/LocalizationUtilities.h"

namespace vm {

std::span<const std::string_view> RemoteLocalization::AllConstants() {
    // Static, because the returned span only points at the array, which must outlive the call.
    static constexpr std::string_view kKeys[] = {
        "NOTIF_REENGAGE_TITLE",
        "NOTIF_REENGAGE_MESSAGE",
        "NOTIF_QUEST_REFRESH_DAILY_TITLE",
        "NOTIF_QUEST_REFRESH_DAILY_MESSAGE",
        "NOTIF_QUEST_REFRESH_SEASON_TITLE",
        "NOTIF_QUEST_REFRESH_SEASON_MESSAGE",
        "NOTIF_TOKENS_FULL_TITLE",
        "NOTIF_TOKENS_FULL_MESSAGE",
        "NOTIF_SEASON_ENDING_TITLE",
        "NOTIF_SEASON_ENDING_MESSAGE",
        "NOTIF_SEASON_BEGIN_GENERIC_TITLE",
        "NOTIF_SEASON_BEGIN_GENERIC_MESSAGE",
        "NOTIF_TOURNAMENT_WEEK_BEGIN_GENERIC_TITLE",
        "NOTIF_TOURNAMENT_WEEK_BEGIN_GENERIC_MESSAGE",
        "NOTIF_TOURNAMENT_DAY_BEGIN_GENERIC_TITLE",
        "NOTIF_TOURNAMENT_DAY_BEGIN_GENERIC_MESSAGE",
        "NOTIF_TOURNAMENT_WEEK_ENDED_GENERIC_TITLE",
        "NOTIF_TOURNAMENT_WEEK_ENDED_GENERIC_MESSAGE",
        "NOTIF_SHOP_NEW_TITLE",
        "NOTIF_SHOP_NEW_MESSAGE",
        "NOTIF_DAILY_REWARD_TITLE",
        "NOTIF_DAILY_REWARD_MESSAGE",
        "NOTIF_DAILY_REWARD_DAY30_TITLE",
        "NOTIF_DAILY_REWARD_DAY30_MESSAGE",
    };
    return kKeys;
}

Dict RemoteLocalization::Defaults() {
    Dict defaults;
    for (const std::string_view key : AllConstants()) defaults.Set(key, key);
    return defaults;
}

std::string RemoteLocalization::GetTranslation(const RemoteConfigManager& remoteConfig,
                                               std::string_view key) {
    // A config value without a translation comes back unchanged, so the remote side can also send
    // finished text: "Hello" is shown as "Hello" if no term has that name.
    return LocalizationUtilities::TryGetTranslation(remoteConfig.GetString(key));
}

VM_DESCRIBE(ServerLocalizationSO, PCGSerializedAsset) {
    VM_FIELDS(terms);
}

}  // namespace vm
