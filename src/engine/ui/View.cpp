#include "engine/ui/View.h"

#include <deque>

#include "core/Describe.h"
#include "core/ProcessState.h"
#include "core/Time.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"

namespace vm {

VM_ENUM(Transition, None, Fade, Pop, FromBottom, FromTop, FromLeft, FromRight);

VM_DESCRIBE(View, UiComponent) {
    VM_FIELDS(Content, Window, Transition, Duration, Category, OnShow, OnShown, OnHide, OnHidden);
    VM_ACTIONS(Show, Hide, ShowInstantly, HideInstantly, SetShown);
}
VM_DESCRIBE(Popup, View) {
    VM_FIELDS(IsDismissable, OnBack, SubmitButton);
    VM_ACTIONS(Enqueue, Withdraw, Dismiss, Submit);
}

namespace {

/// A popup that waits its turn, and what fills it then, if anything does.
struct Turn {
    Ref<Popup> Waiting;
    Action Fill;
    bool IsFilled = false;
};

/// The popups that have been shown, the latest last, and those that wait their turn.
struct Popups {
    std::vector<Ref<Popup>> Shown;
    std::deque<Turn> Waiting;
    Ref<Popup> HasTurn;
    /// The frame whose back key a popup took, which the screen under it then leaves alone.
    std::int64_t BackKeyFrame = -1;
};

ProcessState<Popups> popups;

Vec2 SlideOf(Transition transition) {
    constexpr float kDistance = 240;
    switch (transition) {
        case Transition::FromBottom: return {0, -kDistance};
        case Transition::FromTop: return {0, kDistance};
        case Transition::FromLeft: return {-kDistance, 0};
        case Transition::FromRight: return {kDistance, 0};
        default: return Vec2(0);
    }
}

void SetNamedShown(std::string_view category, std::string_view name, bool isShown) {
    for (const Ref<View>& view : Scenes::FindComponents<View>(Search::IncludeInactive)) {
        if (view->Category == category && view->Name() == name) view->SetShown(isShown);
    }
}

}  // namespace

void View::ShowNamed(std::string_view category, std::string_view name) {
    SetNamedShown(category, name, true);
}

void View::HideNamed(std::string_view category, std::string_view name) {
    SetNamedShown(category, name, false);
}

bool View::IsShown() const {
    return !isHiding && GetObject()->IsActiveSelf() && Switched()->IsActiveSelf();
}

bool View::IsVisible() const {
    return Switched()->IsActiveInHierarchy();
}

void View::Open(bool isAnimated) {
    if (IsShown()) return;
    animation.Kill();
    if (!std::exchange(isHiding, false)) presence = 0;
    WillShow();
    GetObject()->SetActive(true);
    Switched()->SetActive(true);
    OnShow.Invoke();
    if (IsShown()) Move(isAnimated);
}

void View::Close(bool isAnimated) {
    if (isHiding && !isAnimated) return animation.Complete();
    if (!IsShown()) return;
    animation.Kill();
    isHiding = true;
    OnHide.Invoke();
    if (isHiding) Move(isAnimated);
}

void View::Move(bool isAnimated) {
    animation.Kill();
    if (!isAnimated || Transition == vm::Transition::None || !IsVisible()) return Arrive();
    Pose(presence);
    animation = Tween::To(this, presence, isHiding ? 0.f : 1.f, Duration, [this](float step) { Pose(step); })
                    .SetEase(Ease::Linear)
                    .SetUnscaled()
                    .OnComplete({this, &View::Arrive});
}

void View::Arrive() {
    const bool isGone = std::exchange(isHiding, false);
    // A hidden view rests in its full pose too, in case its object is simply switched on.
    Pose(1);
    if (isGone) Switched()->SetActive(false);
    (isGone ? OnHidden : OnShown).Invoke();
}

void View::Pose(float newPresence) {
    presence = newPresence;
    if (Transition == vm::Transition::None) return;
    const Ref<CanvasGroup> group =
        RectTransform::Of(Switched())->GetObject()->GetOrAddComponent<CanvasGroup>();
    group->Alpha = Eased(Ease::OutQuad, presence);
    group->BlocksTouches = !isHiding;

    const Ref<GameObject> moved = Window ? Window : Switched();
    if (Transition == vm::Transition::Pop) {
        popScale.Set(*moved, presence < 1 ? glm::mix(0.6f, 1.f, Eased(Ease::OutBack, presence)) : 1);
    } else {
        RectTransform::Of(moved)->SetOffset(SlideOf(Transition) * (1 - Eased(Ease::OutCubic, presence)));
    }
}

bool Popup::IsAnyVisible() {
    return static_cast<bool>(Topmost());
}

Ref<Popup> Popup::Topmost() {
    Ref<Popup> topmost;
    for (const Ref<Popup>& popup : popups->Shown) {
        // One on its way out takes no more keys: they go to what is under it.
        if (popup && popup->IsVisible() && popup->IsShown()) topmost = popup;
    }
    return topmost;
}

void Popup::WillShow() {
    std::erase_if(popups->Shown, [this](const Ref<Popup>& popup) { return !popup || popup.Get() == this; });
    popups->Shown.emplace_back(this);
    if (const Ref<Canvas> canvas = GetComponent<Canvas>()) canvas->BringToFront();
}

void Popup::Dismiss() {
    if (IsDismissable) return Hide();
    OnBack.Invoke();
}

void Popup::TakeBackKey() {
    popups->BackKeyFrame = Time::FrameCount();
    Dismiss();
}

bool Popup::TookTheBackKey() {
    return popups->BackKeyFrame == Time::FrameCount();
}

void Popup::Submit() {
    if (SubmitButton && SubmitButton->GetObject()->IsActiveInHierarchy()) SubmitButton->Click();
}

void Popup::Enqueue() {
    const Ref<Popup> self = this;
    const auto isThis = [&](const Turn& turn) { return turn.Waiting == self && !turn.IsFilled; };
    if (std::ranges::none_of(popups->Waiting, isThis)) popups->Waiting.push_back({self});
    AdvanceQueue();
}

void Popup::EnqueueWith(Action fill) {
    popups->Waiting.push_back({this, std::move(fill), true});
    AdvanceQueue();
}

void Popup::Withdraw() {
    const Ref<Popup> self = this;
    // The turns that fill it belong to other notices, which still hold.
    std::erase_if(popups->Waiting, [&](const Turn& turn) { return turn.Waiting == self && !turn.IsFilled; });
    Hide();
}

// A popup holds its turn from its Show, which reads true at once, until it is gone: one shown while its
// canvas is still switched off, as the menus are while they load, is not yet visible, and must hold the
// others back all the same.
void Popup::AdvanceQueue() {
    const auto isUp = [](const Ref<Popup>& popup) {
        return popup && (popup->IsShown() || popup->IsVisible());
    };
    while (!popups->Waiting.empty() && !isUp(popups->HasTurn)) {
        const Turn next = popups->Waiting.front();
        // Filling a popup that is up would change what the player is reading.
        if (next.IsFilled && isUp(next.Waiting)) return;
        popups->Waiting.pop_front();
        if (!next.Waiting || (next.IsFilled && !next.Fill)) continue;
        popups->HasTurn = next.Waiting;
        next.Fill();
        if (popups->HasTurn) popups->HasTurn->Show();
    }
}

}  // namespace vm
