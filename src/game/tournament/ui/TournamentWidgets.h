// The small widgets of the weekly tournament, which other screens show too: a day's modifier and a day's
// requirement, each an icon with a tooltip.
#pragma once

#include "game/foundation/PCGBehaviour.h"

namespace vm {

class AsyncSpriteAssigner;
class Image;
class LoadedTournamentModifier;
class Sprite;
class TooltipUIController;
class TournamentModifierSO;
class TournamentRequirementSO;

/// A bonus or a challenge of a match.
class TournamentModifiersUIController : public PCGBehaviour {
public:
    Ref<Image> modifierIcon;
    Ref<TooltipUIController> tooltipUIController;

    /// Loads the icon only when the modifier changes.
    void Initialize(const Asset<TournamentModifierSO>& modifier);
    /// Remembers the picture that the icon shows without a modifier.
    void InitializeSetup();

private:
    void OnCreate() override { InitializeSetup(); }

    std::optional<Asset<Sprite>> defaultIcon;
    Asset<TournamentModifierSO> config;
    /// Kept while it is shown, with its icon.
    Ptr<LoadedTournamentModifier> loaded;
};

/// A weapon that a day asks for.
class TournamentRequirementUIController : public PCGBehaviour {
public:
    Ref<Image> requirementIcon;
    Ref<TooltipUIController> tooltipUIController;

    /// Does nothing without a requirement.
    void Initialize(const Asset<TournamentRequirementSO>& requirement);

private:
    void OnCreate() override;

    Asset<Sprite> defaultIcon;
    Ptr<AsyncSpriteAssigner> icons;
};

}  // namespace vm
