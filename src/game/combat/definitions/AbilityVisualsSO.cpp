/*
 * Puts a skin's weapons into a pawn's hands and loads the assets that a skin names.
 * CreateWeaponInstance takes its templates through Peek, without waiting, while LoadAsync awaits
 * the same references and stores their handles in the loaded form. The weapon objects go back to
 * the caller, and the place where effects attach goes into the caller's map.
 */
#include "game/combat/definitions/AbilityVisualsSO.h"

#include <array>

#include "core/Random.h"
#include "engine/render/Renderable.h"
#include "game/combat/presentation/AttachPoint.h"

namespace vm {
namespace {

constexpr std::array kShellIntensities{0.2f, 0.4f, 0.6f, 0.8f, 1.0f};

// The shell hangs on the hand beside the weapon, not under it. One without a Renderable is still
// made, at whatever intensity its template has.
Ref<GameObject> CreateShell(const Template<GameObject>& shellTemplate, const Ref<GameObject>& hand,
                            float intensity) {
    const Ref<GameObject> shell = Instantiate(shellTemplate, hand);
    if (const auto renderer = shell->GetComponentInChildren<Renderable>()) {
        renderer->SetFloat("_Shell_Intensity", intensity);
    }
    return shell;
}

// A weapon without an AttachPoint marker serves as its own effect point.
Ref<GameObject> EffectPointOf(const Ref<GameObject>& weapon) {
    const Ref<AttachPoint> marker = weapon->GetComponentInChildren<AttachPoint>();
    return marker ? marker->GetObject() : weapon;
}

}  // namespace

VM_DESCRIBE(AttachPoint, PCGBehaviour) {}

VM_DESCRIBE(AbilityVisualsSO, PCGSerializedAsset) {
    VM_FIELDS(animatorControllerRef, weaponAppearanceRefs, weaponFxRef, leftWeapon, rightWeapon,
              leftAbilities, rightAbilities, AbilityWindupClipRefs, AbilityExecuteClipRefs, DeathClipRef);
}

std::vector<Ref<GameObject>> AbilityVisualsSO::CreateWeaponInstance(
    const Ref<GameObject>& leftTrans, const Ref<GameObject>& rightTrans,
    const std::vector<Asset<AbilitySO>>& abilityConfigs, AttachPointMap& attachRefs) const {
    // An empty list must stop here, because the look is taken modulo its size below.
    if (weaponAppearanceRefs.empty()) {
        Log::Error("Player missing Weapon in AbilityVisualSO {}", Name());
        return {};
    }
    if (!leftWeapon && !rightWeapon) {
        Log::Error("Weapon not set to be left AND/OR right handed in AbilityVisualSO{}", Name());
        return {};
    }

    // One draw settles both the intensity and the appearance, and both hands share it. With two
    // appearances, a draw of 3 gives intensity 0.8 and appearance 3 % 2 = 1.
    const int look = Random::Shared().Range(0, static_cast<int>(kShellIntensities.size()));
    const Template<GameObject> appearance = weaponAppearanceRefs[look % weaponAppearanceRefs.size()].Peek();
    const Template<GameObject> shell = weaponFxRef.Peek();
    std::vector<Ref<GameObject>> created;
    const auto arm = [&](const Ref<GameObject>& hand, bool carriesAbilities) {
        const Ref<GameObject> weapon = Instantiate(appearance, hand);
        created.push_back(weapon);
        if (shell) created.push_back(CreateShell(shell, hand, kShellIntensities[look]));
        if (carriesAbilities && !abilityConfigs.empty()) {
            // The map holds one Weapon entry, so when both hands carry abilities the right one,
            // armed last, replaces the left.
            attachRefs[AttachPointReferenceLocation::Weapon] = EffectPointOf(weapon);
        }
    };
    if (leftWeapon) arm(leftTrans, leftAbilities);
    if (rightWeapon) arm(rightTrans, rightAbilities);
    return created;
}

Task<Ptr<LoadedAbilityVisuals>> AbilityVisualsSO::LoadAsync() const {
    const auto loaded = New<LoadedAbilityVisuals>();
    loaded->Config = this;
    loaded->animatorController = co_await animatorControllerRef.LoadOrDefaultAsync();
    loaded->weaponAppearances = co_await LoadHandlesAsync(weaponAppearanceRefs);
    loaded->weaponFx = co_await weaponFxRef.LoadOrDefaultAsync();
    loaded->windupClips = co_await LoadHandlesAsync(AbilityWindupClipRefs);
    loaded->executeClips = co_await LoadHandlesAsync(AbilityExecuteClipRefs);
    loaded->deathClip = co_await DeathClipRef.LoadOrDefaultAsync();
    co_return loaded;
}

}  // namespace vm
