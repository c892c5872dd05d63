/*
 * Builds the document of a new account from one design asset. EnsurePlayer returns a document that
 * has anything in it as it stands; otherwise it lays down the plain fields, then adds currencies,
 * weapon, cosmetics, road records and quests on top. The helpers write straight into the player's
 * document, so their order matters.
 */
#include "local/backend/NewPlayer.h"

#include "game/economy/CurrencySO.h"
#include "game/player/PlayerConfigSO.h"
#include "game/progression/CosmeticSO.h"
#include "game/progression/Ladder.h"
#include "game/progression/Levelling.h"
#include "game/progression/WeaponSO.h"
#include "local/backend/Quests.h"
#include "local/backend/Rewards.h"
#include "local/backend/Store.h"

namespace vm {
namespace {

// Used both as the key of the loadout and as the weapon's "talents" value; the two must agree for
// the weapon to point at its loadout.
constexpr const char* kFirstLoadoutId = "1";

/// What a new account starts with.
struct NewPlayerSO : PCGSerializedAsset {
    Asset<WeaponSO> weapon;
    std::map<Asset<CurrencySO>, int> currencies;
    /// Owned and worn, one of each category.
    std::vector<Asset<CosmeticSO>> outfit;
    /// Owned, one in each slot.
    std::vector<Asset<CosmeticSO>> emotes;
    std::string loadoutName;
    /// How long matchmaking waits for other players.
    float matchmakeSeconds = 0;
};

// Sets only the starting values that need no other helper. The empty "currencies" and "weapons"
// are placeholders for the later steps.
Dict EmptyPlayer(Store& db, const NewPlayerSO& start) {
    const auto createdSeconds = static_cast<std::int64_t>(db.Now.UnixSeconds());
    return {{"nickname", fmt::format("Player{}", db.Chance.Range(1000, 10000))},
            {"ct", Dict{{"_seconds", createdSeconds}}},
            {"tier", 1},
            {"tierHighest", 1},
            {"tierSeen", 1},
            {"trophies", 0},
            {"trophiesHighest", 0},
            {"level", 1},
            {"xp", 0},
            {"r", 0},
            {"w", 0},
            {"mmt", start.matchmakeSeconds},
            {"currencies", Dict()},
            {"weapons", Dict()},
            {"talents", Dict()},
            {"timedCosmetics", Dict()},
            {"shop", Dict{{"lastShopId", 0},
                          {"lastShopIdSeen", 0},
                          {"bundles", false},
                          {"lastVideoShopId", 0},
                          {"lastVideoNdx", 0}}},
            {"recentUids", List()},
            {"suggestUids", List()},
            {"schedule", Dict{{"events", List()}}}};
}

void GiveWeapon(const Dict& player, const NewPlayerSO& start) {
    // A free slot is an empty string, so a count of 3 gives a list of three empty strings.
    const auto emptySlots = [](int count) { return List::From(std::vector<std::string>(count)); };
    // Takes the last row of the table, so the loadout has that row's number of slots from the
    // start, though the player is at level 1.
    const LevelTalents slots = ContentRoot().player->talentSlotsByLevel.back();
    player.EnsureDict("talentLoadouts")
        .Set(kFirstLoadoutId, Dict{{"name", start.loadoutName},
                                   {"offense", emptySlots(slots.offense)},
                                   {"defense", emptySlots(slots.defense)}});
    player.Set("currentWeapon", start.weapon->Name());
    Levelling::AddCards(*start.weapon, player, 1);
    Levelling::StateOf(*start.weapon, player).SetAll({{"talents", kFirstLoadoutId}, {"seen", true}});
}

void GiveCosmetics(const Dict& player, const NewPlayerSO& start) {
    // Gives every category a list, even one in which the player owns nothing yet.
    for (const char* category : CosmeticSO::Categories) player.EnsureDict("cosmetics").EnsureList(category);
    for (const Asset<CosmeticSO>& piece : start.outfit) {
        piece->GiveTo(player);
        // One piece is worn per category: if the asset listed two of the same, both would be given
        // and the later one worn.
        player.EnsureDict("currentOutfit").Set(piece->category, piece->Name());
    }
    for (const Asset<CosmeticSO>& emote : start.emotes) {
        emote->GiveTo(player);
        // Equipped in the order of the asset's list.
        player.EnsureList("currentEmotes").Add(emote->Name());
    }
}

}  // namespace

VM_DESCRIBE(NewPlayerSO, PCGSerializedAsset) {
    VM_REQUIRED(weapon, currencies, outfit, emotes, loadoutName, matchmakeSeconds);
}

Dict EnsurePlayer(Store& db, const std::string& uid) {
    const Dict player = db.Player(uid);
    // An empty document is the only sign of a new player. Later changes to the design asset
    // therefore don't reach accounts that exist, and a document must not be given any field before
    // this has run for it.
    if (!player.IsEmpty()) return player;

    const NewPlayerSO& start = *Assets::Get<NewPlayerSO>("Design/NewPlayer");
    // Must come before the other steps: it sets "currencies" and "weapons" to empty, which would
    // wipe what they add.
    player.SetAll(EmptyPlayer(db, start));
    for (const auto& [currency, amount] : start.currencies) Wallet::Add(player, currency->Name(), amount);
    GiveWeapon(player, start);
    GiveCosmetics(player, start);
    for (const Asset<RewardRowListSO>& road : ContentRoot().rewardRows)
        Ladder::EnsureRoadRecord(player, *road);
    Quests::RecordOf(player);
    // Comes last, so that the match is recorded on a player who already has a weapon, currencies
    // and road records.
    if (db.Settings.Switches.GetBool("pastTutorial"))
        Ladder::RecordMatch(*ContentRoot().global, player, true, 0);
    return player;
}

}  // namespace vm
