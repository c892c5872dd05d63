#pragma once

#include "game/combat/presentation/DynamicPawn.h"

namespace vm {

/// Keeps one pawn's tracker, status icons and status visuals in step. A status has at most one visual, from
/// the end of the load that its first stack starts until its last stack goes.
class StatusVisuals {
public:
    explicit StatusVisuals(DynamicPawn& pawn) : pawn(pawn) {}

    /// Throws for a status without a definition, whose stack still counts.
    void AddStack(const std::string& name, const std::string& casterId);
    void RemoveStack(const std::string& name);
    void ClearStatuses();
    void Reflect(float h, float v) const;

    /// None while it has no visual.
    Ref<StatusFx> Find(std::string_view name) const;
    /// Ends the visuals; the stacks stay counted.
    void EndAll();
    void Forget(const Ref<StatusFx>& visual);

private:
    /// The visual of one status.
    struct Entry {
        std::string Name;
        Ref<StatusFx> Visual;
    };

    void OnLoaded(const Ptr<LoadedStatusEffect>& loaded, const std::string& casterId);
    void Show(const LoadedStatusEffect& loaded, const std::string& casterId);
    void End(std::string_view name);

    DynamicPawn& pawn;
    /// In the order in which they appeared.
    std::vector<Entry> activeStatusEffectVisuals;
};

}  // namespace vm
