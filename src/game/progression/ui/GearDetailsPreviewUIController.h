#pragma once

#include "game/foundation/PCGBehaviour.h"

namespace vm {

class Image;
class Label;
class LoadedWeapon;
class PerkIconUIController;
class TooltipUIController;

/// A compact, read-only card of a weapon: its icon, passive perk, element, special ability, status and the
/// stats of the player's level of it. Every part is optional. It never releases the weapon, which is its
/// caller's, and holds it only while it shows it.
class GearDetailsPreviewUIController : public PCGBehaviour {
public:
    Ref<Label> TitleText, ElementText;
    Ref<Image> GearIcon, GearBackground;
    Ref<Label> DamageText, HealthText, ArmorText;
    Ref<PerkIconUIController> PassivePerkController;
    Ref<TooltipUIController> AbilityTooltip;
    Ref<Image> AbilityIcon;
    Ref<Label> AbilityTitleText;
    Ref<TooltipUIController> StatusTooltip;
    Ref<Image> StatusIcon;
    Ref<Label> StatusTitleText, StatusDescriptionText;

    /// None leaves the preview as it was.
    void Initialize(Ptr<const LoadedWeapon> weapon);

private:
    void ShowIdentity() const;
    void ShowAbility() const;
    void ShowStatus() const;
    void ShowStats() const;

    Ptr<const LoadedWeapon> weapon;
};

}  // namespace vm
