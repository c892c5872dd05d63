/*
 * Chooses and spawns the wall model for one grid cell. At start the cell either spawns the model
 * it was authored with, or PickWall turns the occupied cells around it into a bit mask, looks that
 * mask up in the table and passes the resulting piece and angle to ShowPiece. ShowPiece draws one
 * of the piece's models, perhaps with an extra turn, and UpdateDisplay swaps it in. Both ways end
 * in InstantiateWall, which keeps the model in shownWall so that the next swap can destroy it.
 */
#include "game/combat/presentation/dungeon/SmartWallConfig.h"

#include "core/Random.h"
#include "engine/animation/Animator.h"
#include "game/foundation/LookupTable.h"

namespace vm {

VM_DESCRIBE_RECORD(WallPiece) {
    VM_FIELDS(wallOptions, extraRotations);
}

VM_DESCRIBE(SmartWallConfig, PCGSerializedBehaviour) {
    VM_FIELDS(determineAtRuntime, shadowCast, displayedWall, finalRotation, group, lookupTable, wallPiece);
}

namespace {

constexpr const char* kShadowCastingLayer = "WallShadow";
/// The offsets as (x, z), in the order of their bits in a mask.
constexpr Vec2 kNeighbours[] = {{1, -1}, {1, 0}, {1, 1}, {0, -1}, {0, 1}, {-1, -1}, {-1, 0}, {-1, 1}};

}  // namespace

void SmartWallConfig::OnStart() {
    if (!determineAtRuntime) return InstantiateWall(finalRotation);
    PickWall();
    if (const Ref<Animator> animator = GetComponent<Animator>()) animator->Rebind();
}

void SmartWallConfig::PickWall() {
    if (!GetObject()->Parent()) return Complain("SmartWallConfig has null parent");
    if (!lookupTable) return Complain("SmartWallConfig has null lookupTable");
    const Ref<LookupTable> table = lookupTable->GetComponent<LookupTable>();
    if (!table) return Complain("SmartWallConfig's lookupTable has null LookupTable component");

    // A row holds the mask in x, the piece in y and quarter turns in z: (66, 2, 1) means piece 2
    // turned by 90 degrees. Masks end at 255, which a float holds exactly, so comparing for
    // equality works. A mask without a row falls back to piece 0, unturned.
    const auto found = std::ranges::find(table->lookupTable, static_cast<float>(NeighbourMask()), &Vec3::x);
    const Vec3 entry = found == table->lookupTable.end() ? Vec3(0) : *found;
    const int piece = static_cast<int>(entry.y);
    const int degrees = static_cast<int>(entry.z) * 90;
    // An unchanged result keeps the present model instead of drawing another look. lastRotation
    // starts at -1, which is no multiple of 90, so the first pick always gets through.
    if (piece == lastPiece && degrees == lastRotation) return;
    lastPiece = piece;
    lastRotation = degrees;
    ShowPiece(piece, degrees);
}

int SmartWallConfig::NeighbourMask() const {
    const Vec3 position = GetObject()->Position();
    int mask = 0;
    for (const Ref<SmartWallConfig>& peer :
         GetObject()->Parent()->GetComponentsInChildren<SmartWallConfig>()) {
        if (peer->group != group) continue;
        const Vec3 offset = peer->GetObject()->Position() - position;
        // The match is exact, so cells must sit whole units apart; height is ignored. This cell's
        // own offset (0, 0) is not in the list, so it never counts itself.
        const auto* neighbour = std::ranges::find(kNeighbours, Vec2(offset.x, offset.z));
        if (neighbour != std::end(kNeighbours)) mask |= 1 << (neighbour - kNeighbours);
    }
    return mask;
}

void SmartWallConfig::ShowPiece(int piece, int degrees) {
    if (piece < 0 || piece >= std::ssize(wallPiece)) {
        return Complain(fmt::format("SmartWallConfig's wallPiece index {} is null", piece));
    }
    const WallPiece& looks = wallPiece[piece];
    if (looks.wallOptions.empty()) {
        return Complain(fmt::format("SmartWallConfig's wallOptions for wallPiece index {} is null", piece));
    }

    // Chance of its own: a wall's look must not disturb the game's.
    const Vec3 position = GetObject()->Position();
    // The sign is dropped because a negative floating-point value has no defined conversion to an
    // unsigned integer.
    Random random(static_cast<std::uint64_t>(std::abs(position.x + position.z) * Time::Now()));
    displayedWall = random.Pick(looks.wallOptions);
    finalRotation = degrees;
    // The extra turn goes into finalRotation alone; lastRotation keeps the table's angle, which
    // PickWall compares. The sum may pass a full circle: 270 + 180 = 450 looks like 90.
    if (looks.extraRotations == 3) finalRotation += random.Range(0, 4) * 90;
    if (looks.extraRotations == 1) finalRotation += random.Range(0, 2) * 180;
    UpdateDisplay(finalRotation);
}

void SmartWallConfig::UpdateDisplay(int degrees) {
    Destroy(shownWall);
    InstantiateWall(degrees);
}

void SmartWallConfig::InstantiateWall(int degrees) {
    if (!displayedWall) return Complain("SmartWallConfig's wall model is missing");
    // The object stands at the cell's corner, so a cell at (3, 0, 5) gets its model at (3.5, 0,
    // 5.5).
    const Vec3 center = GetObject()->Position() + Vec3(0.5f, 0, 0.5f);
    shownWall = Instantiate(displayedWall, center, YawRotation(static_cast<float>(degrees)), GetObject());
    shownWall->SetName("SpawnedSmartObject");
    if (shadowCast) shownWall->Layer = kShadowCastingLayer;
}

void SmartWallConfig::Complain(std::string_view fault) const {
    Log::Error("{} ({})", fault, GetObject()->Path());
}

}  // namespace vm
