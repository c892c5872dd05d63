// What the match controller's files share.
#pragma once

#include "engine/assets/Assets.h"

namespace vm {

/// The view of the whole HUD.
namespace HudView {

constexpr const char* kCategory = "Vaultmarch";
constexpr const char* kName = "GameHUD";

}  // namespace HudView

/// Where the server's names of templates are looked up. Projectiles are named by their whole address.
constexpr const char* kEnemyTemplateFolder = "world/characters/monsters/";
constexpr const char* kPortalTemplateFolder = "world/portals/";
constexpr const char* kSpawnerTemplateFolder = "world/spawners/";
constexpr const char* kMapFolder = "Design/Maps/";

/// Gives an empty handle, and logs the complaint as an error, when the address holds no T.
template <class T>
Task<AssetHandle<T>> LoadOrComplain(std::string address, std::string complaint) {
    try {
        co_return co_await Assets::LoadAsync<T>(std::move(address));
    } catch (const std::exception&) {
        Log::Error("{}", complaint);
        co_return {};
    }
}

/// A duration that travels in milliseconds.
inline float SecondsIn(const Dict& message, std::string_view key) {
    return message.GetFloat(key) / 1000;
}

}  // namespace vm
