#pragma once

#include "engine/ui/Graphic.h"
#include "game/foundation/PCGBehaviour.h"

namespace vm {

/// The colours of the two sides, each by palette: the normal one, then the colour-blind one.
class TeamPalette : public PCGBehaviour {
public:
    std::vector<Color> teamColor;
    std::vector<Color> enemyColor;

protected:
    Color ColorOf(bool isFriendly) const;
};

/// Gives the pawn above it the colour and the layer of a friend or of a foe.
class TeamColorizer : public TeamPalette {
public:
    void ColorEntity();
};

/// Tints the object above it as a foe's, unless that is a monster on the player's side.
class TeamParticleColorizer : public TeamPalette {
public:
    bool applyOnEnable = true;

    void Apply();

private:
    void OnEnable() override;
};

/// Paints the HUD's graphics of one side in its colour, so that the bars follow the palette as the pawns do.
class TeamGraphicColorizer : public TeamPalette {
public:
    bool isFriendly = true;
    std::vector<Ref<Graphic>> graphics;

private:
    void OnEnable() override;
};

}  // namespace vm
