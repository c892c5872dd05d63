/*
 * Describes an ability's authored fields, gives the name of its kind for display and loads its
 * assets. Loading fills a LoadedAbility step by step: the display data, then the reticle template,
 * then the effects, each awaited before the next begins.
 */
#include "game/combat/definitions/AbilitySO.h"

#include "game/foundation/localization/LocalizationUtilities.h"

namespace vm {

VM_DESCRIBE_RECORD(AbilitySO::AnimationTimings) {
    VM_FIELDS(execute, windup);
}

VM_DESCRIBE(AbilitySO, CombatItemSO) {
    VM_FIELDS(cooldown, autoChainCooldown, visualNdx, range, lockToMaxRange, canMoveWhileCasting, animTimings,
              effects);
    VM_FIELDS(ReticleTemplateRef, reticleSize, forcePlayAbilityExecute, skipAbilityExecute, FXConfig);
    VM_FIELDS(idealRangeMin, idealRangeMax, delayForVfx, instantCast, unblockable, autoPlaceDirectlyInFront,
              autoUseTargetWhenNotAimed);
}

std::string AbilitySO::displayType() const {
    // Translated anew on each call; no text is kept here.
    return LocalizationUtilities::TryGetTranslation("Ability");
}

Task<Ptr<LoadedAbility>> AbilitySO::LoadAsync() const {
    const auto loaded = co_await LoadDisplayInto<LoadedAbility>(this);
    loaded->ReticleTemplateHandle = co_await ReticleTemplateRef.LoadOrDefaultAsync();
    loaded->LoadedAbilityFx = co_await LoadOrDefaultAsync(FXConfig);
    co_return loaded;
}

}  // namespace vm
