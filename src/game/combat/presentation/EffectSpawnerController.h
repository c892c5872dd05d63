#pragma once

#include <map>

#include "game/foundation/PCGBehaviour.h"

namespace vm {

/// Effects that callback lists and clips play by their keys.
class EffectSpawnerController : public PCGSerializedBehaviour {
public:
    /// An effect, where it plays, and for how many seconds.
    struct EffectTemplate {
        Template<GameObject> template_;
        Ref<GameObject> attachPoint;
        float lifetime = 5;
    };

    std::map<std::string, EffectTemplate> effectTemplates;

    /// An unknown key does nothing.
    void SpawnEffect(const std::string& key) const;
    /// On its own object when no attach point is given.
    void SpawnEffect(const Template<GameObject>& effect, const Ref<GameObject>& attachPoint,
                     float lifetime) const;

private:
    void OnStart() override;
};

}  // namespace vm
