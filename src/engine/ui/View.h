#pragma once

#include "engine/animation/Tween.h"
#include "engine/scene/BetterEvent.h"
#include "engine/ui/RectTransform.h"

namespace vm {

class Button;

/// How a view comes and goes. All but None fade; a slide is named for the side that it comes from.
enum class Transition { None, Fade, Pop, FromBottom, FromTop, FromLeft, FromRight };

/// A part of the screen that is shown and hidden. Hidden means that its Content is inactive, so it starts
/// hidden if that is authored `active: false`. Showing and hiding are idempotent and read true at once.
class View : public UiComponent {
public:
    /// What is switched on and off; by default its own object. With a child here, the components beside the
    /// view stay enabled while it is hidden.
    Ref<GameObject> Content;
    /// What pops or slides; by default the Content.
    Ref<GameObject> Window;
    vm::Transition Transition = vm::Transition::Fade;
    /// In unscaled seconds.
    float Duration = 0.2f;
    /// With its object's name, what ShowNamed and HideNamed find it by.
    std::string Category;
    // As each transition starts and ends.
    BetterEvent OnShow;
    BetterEvent OnShown;
    BetterEvent OnHide;
    BetterEvent OnHidden;

    static void ShowNamed(std::string_view category, std::string_view name);
    static void HideNamed(std::string_view category, std::string_view name);

    void Show() { Open(true); }
    void Hide() { Close(true); }
    void ShowInstantly() { Open(false); }
    void HideInstantly() { Close(false); }
    void SetShown(bool isShown) { isShown ? Show() : Hide(); }
    bool IsShown() const;
    /// On screen, which includes on its way out.
    bool IsVisible() const;

protected:
    virtual void WillShow() {}

private:
    Ref<GameObject> Switched() const { return Content ? Content : GetObject(); }
    void Open(bool isAnimated);
    void Close(bool isAnimated);
    void Move(bool isAnimated);
    void Arrive();
    void Pose(float newPresence);

    Tween animation;
    ScaleFactor popScale;
    /// From 0, gone, to 1.
    float presence = 1;
    bool isHiding = false;
};

/// A view over everything else. The one shown last is on top.
class Popup final : public View {
public:
    /// Whether the back key and Dismiss hide it.
    bool IsDismissable = true;
    /// What the back key does to it when it may not be dismissed: what its cancelling button does, as a rule.
    BetterEvent OnBack;
    /// The button that the Enter key presses: its confirming one, as a rule. None leaves Enter alone.
    Ref<Button> SubmitButton;

    static bool IsAnyVisible();
    /// The visible popup that was shown last and is not on its way out, or none.
    static Ref<Popup> Topmost();

    /// Shows it once the popups queued before it have been hidden. Does nothing if it is waiting already.
    void Enqueue();
    /// The same for one popup that shows many notices: each call waits its own turn, when `fill` puts its
    /// content into the popup just before it shows. Where the popup is up already, as the answer to a tap,
    /// the turn waits until it has been hidden, and one whose `fill` has been dropped with its owner is
    /// skipped.
    void EnqueueWith(Action fill);
    /// For a notice that no longer holds, such as an invite taken back: it leaves the queue if it waits
    /// there, and hides if it is up.
    void Withdraw();
    /// What the back key does: hides it, or raises OnBack when it may not be dismissed.
    void Dismiss();
    /// Dismisses it for the back key of this frame, which nothing else then takes.
    void TakeBackKey();
    static bool TookTheBackKey();
    /// What the Enter key does: presses SubmitButton while it is shown and can be used.
    void Submit();

private:
    friend class InputRouter;

    static void AdvanceQueue();
    void WillShow() override;
};

}  // namespace vm
