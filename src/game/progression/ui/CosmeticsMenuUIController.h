// The cosmetics screen of the menus: the worn head, body and trail, the emote slots and the crown.
#pragma once

#include "game/combat/definitions/AttachPoints.h"
#include "game/foundation/PCGBehaviour.h"

namespace vm {

class CosmeticSO;
class DisplayableButtonUIController;
class DisplayableUIController;
class Label;
class ScrollView;
class Toggle;

/// Lays out the cells of a cosmetics grid: by rarity, the rarest first, each rarity in list order, and the
/// choice of wearing nothing at the front.
class CosmeticsGridPlacement {
public:
    explicit CosmeticsGridPlacement(Ref<GameObject> grid) : grid(std::move(grid)) {}

    void Place(const Ref<GameObject>& cell, int rarity);
    /// Moves the first cell whose cosmetic has no template to the front.
    void Finish(const std::vector<std::pair<Ref<GameObject>, Asset<CosmeticSO>>>& cells) const;

private:
    Ref<GameObject> grid;
    std::array<Ref<GameObject>, 6> lastOfRarity;
};

/// The tab of one outfit category: it shows the worn piece.
class CosmeticsOutfitTabUIController : public PCGBehaviour {
public:
    Ref<DisplayableUIController> DisplayableController;
    std::string cosmeticType = "Head";

    void Initialize(const std::string& category);
    void Rebuild();

private:
    void OnEnable() override;
    void OnDisable() override;
};

/// The tab of the emotes: the first equipped emote, and each slot.
class CosmeticsEmoteTabUIController : public PCGBehaviour {
public:
    Ref<DisplayableUIController> DisplayableController;
    std::vector<Ref<DisplayableUIController>> PipDisplayableControllers;
    std::vector<Ref<DisplayableUIController>> SlotDisplayableControllers;

    void Initialize() { Rebuild(); }
    void Rebuild();

private:
    void OnEnable() override;
    void OnDisable() override;
};

/// The owned pieces of one outfit category; a tap wears one.
class CosmeticsOutfitSubmenuUIController : public PCGBehaviour {
public:
    Template<DisplayableButtonUIController> OutfitItemTemplate;
    Ref<ScrollView> GridScrollRect;
    Ref<GameObject> GridRoot;
    Ref<Label> HeaderText;
    std::string cosmeticType = "Head";

    void Initialize(const std::string& category);
    void Rebuild();

private:
    void HandleTap(Ref<DisplayableButtonUIController> cell);

    Ref<DisplayableButtonUIController> selectedController;
};

/// The owned emotes; a tap puts one into the slot being filled.
class CosmeticsEmoteSubmenuUIController : public PCGSerializedBehaviour {
public:
    Template<DisplayableButtonUIController> EmoteItemTemplate;
    Ref<ScrollView> GridScrollRect;
    Ref<GameObject> GridRoot;
    Ref<Label> HeaderText;
    /// Where previews show on the menu's character.
    AttachPointMap AttachPointRefs;

    void Initialize(int slot, Action onSelected);
    void Rebuild();
    void HandleEmoteSelect(int slot, const Asset<CosmeticSO>& emote);
    void PreviewEmote(const Asset<CosmeticSO>& emote);

private:
    int slotNdx = 0;
    Ref<DisplayableButtonUIController> selectedController;
    Action onSelect;
};

/// The row of emote slots; a tap opens the emote grid for that slot.
class CosmeticsEmoteSlotsSubmenuUIController : public PCGSerializedBehaviour {
public:
    std::vector<Ref<DisplayableButtonUIController>> DisplayableButtonControllers;
    Ref<CosmeticsEmoteSubmenuUIController> EmoteSubmenuUIController;
    BetterEvent OnEmoteSelect;
    Ref<Label> HeaderText;

    void Initialize() { Rebuild(); }
    void Rebuild();

private:
    void OnEnable() override;
    void OnDisable() override;
    void OpenSlot(int slot);
};

/// The whole screen, and the crown's toggle.
class CosmeticsMenuUIController : public PCGSerializedBehaviour {
public:
    Ref<CosmeticsOutfitTabUIController> HeadTabController, BodyTabController, TrailTabController;
    Ref<CosmeticsEmoteTabUIController> EmoteTabController;
    Ref<CosmeticsOutfitSubmenuUIController> OutfitSubmenuController;
    Ref<CosmeticsEmoteSlotsSubmenuUIController> EmoteSlotsSubmenuController;
    BetterEvent OnTournamentCrownOwned, OnTournamentCrownNotOwned;
    BetterEvent OnTournamentCrownShow, OnTournamentCrownHide;
    BetterEvent OnTournamentCrownToggleBeginOn, OnTournamentCrownToggleBeginOff;
    Ref<Toggle> TournamentCrownShowToggle;

    void Rebuild();
    void SetupHeadSubmenu() { SetupOutfitSubmenu("Head"); }
    void SetupBodySubmenu() { SetupOutfitSubmenu("Body"); }
    void SetupTrailSubmenu() { SetupOutfitSubmenu("Trail"); }
    void SetupEmoteSubmenu();
    void SetTournamentCrownShowEnabled(bool enabled);

private:
    void OnEnable() override;
    void OnDisable() override;
    void SetupOutfitSubmenu(const std::string& category);
};

}  // namespace vm
