// The bases of the game's own components and definitions. Including this is enough to write either.
#pragma once

#include "core/Describe.h"
#include "core/Log.h"
#include "engine/assets/Assets.h"
#include "engine/scene/BetterEvent.h"
#include "engine/scene/Component.h"

namespace vm {

/// The base of every manager and screen.
class PCGBehaviour : public Component {
protected:
    /// Makes `self` the one instance of its class, destroying an older one.
    template <class T>
    static void ReplaceInstance(Ref<T>& inst, T* self) {
        if (inst && inst.Get() != self) self->Displace(inst->GetObject());
        inst = self;
    }

private:
    void Displace(const Ref<GameObject>& older) const;
};

/// Any described field can be authored, so components with dictionaries need no base of their own.
using PCGSerializedBehaviour = PCGBehaviour;

/// The base of every authored definition.
class PCGSerializedAsset : public Definition {};

}  // namespace vm
