#pragma once

#include "game/combat/presentation/StatusEffectTracker.h"
#include "game/foundation/PCGBehaviour.h"

namespace vm {

class Image;
class Label;
class ProgressBar;
class Sprite;

/// A pawn's health bar, with its name and statuses: over its head, or the local player's on the HUD.
class HPBarUIController : public PCGBehaviour {
public:
    /// The pips of one status, one for each stack.
    struct StatusViewList {
        std::vector<Ref<Image>> statusViews;
        /// The stacks and the icon that they show, so that the same again, as in most ticks, costs nothing.
        /// None shown yet is -1.
        int shownCount = -1;
        Asset<Sprite> shownIcon;
    };

    /// A place where one status is shown in detail. All but the Root is optional.
    struct StatusEffectHookup {
        Ref<GameObject> Root;
        Ref<Image> Icon;
        Ref<Image> SignSymbol;
        Ref<Label> Name;
        Ref<Label> Count;
        BetterEvent OnIncreaseCount;
        BetterEvent OnIncreaseAboveOneCount;
        BetterEvent OnDecreaseCount;
        BetterEvent OnDecreaseToOneCount;
        /// The stacks last shown in this place, of whichever status.
        int currentCount = 0;

        void Show(const StatusEffectTracker::StatusElement& element);
        void Hide();
    };

    Ref<Label> nameText;
    bool HideOnFullHealth = true;
    /// Shown while the pawn lives and, with HideOnFullHealth, is hurt.
    std::vector<Ref<GameObject>> hideGroup;
    std::vector<Ref<ProgressBar>> hpBarFills;
    /// These follow `lagTime` seconds behind.
    std::vector<Ref<ProgressBar>> hpBarLagFills;
    float lagTime = 0.2f;
    /// In seconds; their maximum is authored.
    std::vector<Ref<ProgressBar>> buffBars;
    // The n-th status that has an icon takes the n-th of each.
    std::vector<StatusViewList> statusStacks;
    std::vector<StatusEffectHookup> statusEffectHookups;
    Ref<GameObject> botDebugGroup;
    std::vector<Ref<Label>> botDebugTexts;

    BetterEvent onDeathActions, onRespawnActions;
    BetterEvent onDamageActions, onHealActions;
    BetterEvent onActiveTargetActions, onInactiveTargetActions;
    BetterEvent onEnterMatchLineupAction, onExitMatchLineupAction;
    BetterEvent onBuffBarShow, onBuffBarHide;

    void SetName(const std::string& name);
    void SetHealth(int newHealth, int newMaxHealth);
    void SetVisible(bool isVisible);
    void SetInLineupMode(bool isInLineup);
    void SetBuffTimeRemaining(float seconds);
    void SetIsPlayerActiveTarget(bool isActiveTarget);
    /// A duration of 0 leaves the line there.
    void SetBotDebugText(int index, const std::string& text, double duration);
    void UpdateStatusViews(const StatusEffectTracker& tracker);
    /// A positive delta is damage.
    void OnHit(int healthDelta, int newHealth, int newMaxHealth, const StatusEffectTracker& tracker);
    void OnDeath();
    void OnRespawn();

private:
    void SetHealth(int newHealth);
    void UpdateVisibility() const;
    void ShowPips(size_t row, const StatusEffectTracker::StatusElement* element);
    void ExpireBotDebugTexts() const;

    int health = 0;
    int maxHealth = 0;
    bool buffBarVisible = false;
    /// By line, in server seconds.
    std::map<int, double> botDebugTextExpiries;
};

}  // namespace vm
