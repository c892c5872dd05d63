#pragma once

#include "game/foundation/PCGBehaviour.h"

namespace vm {

/// The looks of one shape of wall, such as a corner.
struct WallPiece {
    std::vector<Template<GameObject>> wallOptions;
    /// 3 if it may be turned by any quarter turn, 1 if by a half turn.
    int extraRotations = 0;
};

/// One cell of a wall on the unit grid, which shows the piece that joins up with its neighbours. The cell
/// reaches one unit right and forward of its object.
class SmartWallConfig : public PCGSerializedBehaviour {
public:
    /// Otherwise `displayedWall` is shown, turned by `finalRotation` degrees.
    bool determineAtRuntime = false;
    bool shadowCast = true;
    Template<GameObject> displayedWall;
    int finalRotation = 0;
    /// Its neighbours are the cells of the same group under its parent.
    std::string group;
    /// Carries the LookupTable.
    Ref<GameObject> lookupTable;
    /// By piece number.
    std::vector<WallPiece> wallPiece;

    void PickWall();
    /// Replaces the model that is shown.
    void UpdateDisplay(int degrees);

private:
    void OnStart() override;
    int NeighbourMask() const;
    void ShowPiece(int piece, int degrees);
    void InstantiateWall(int degrees);
    void Complain(std::string_view fault) const;

    Ref<GameObject> shownWall;
    int lastPiece = -1;
    int lastRotation = -1;
};

}  // namespace vm
