#pragma once

#include "engine/assets/Localization.h"
#include "game/foundation/PCGBehaviour.h"

namespace vm {

class RemoteConfigManager;

/// The texts of local notifications. Each remote key holds the name of the term to show.
namespace RemoteLocalization {

std::span<const std::string_view> AllConstants();
/// Every key names the term of the same name.
Dict Defaults();
std::string GetTranslation(const RemoteConfigManager& remoteConfig, std::string_view key);

}  // namespace RemoteLocalization

/// The terms that the servers use. The client does not read them.
class ServerLocalizationSO : public PCGSerializedAsset {
public:
    std::vector<Term> terms;
};

}  // namespace vm
