#pragma once

#include "engine/ui/RectTransform.h"

namespace vm {

/// The root of a tree of UI, or a part of one with its own drawing order.
/// A screen canvas is 540 wide and at least 960 high, and stays centred in a wide window.
/// Disabling it hides what is below and disables nothing.
class Canvas final : public UiComponent {
public:
    /// Higher is drawn later and touched first. A nested canvas without one keeps its parent's.
    std::optional<int> SortingOrder;
    /// Its children stand at places in the world, face the main camera, and take no touches or masks.
    /// With a Size of its own it stands there as one piece instead.
    bool InWorld = false;
    /// For a canvas in the world: the length of one UI unit there.
    float WorldUnitsPerUnit = 0.02f;
    /// Spans a wide window instead of keeping to the column.
    bool FillsWindow = false;

    /// Screen pixels for one unit of a screen canvas.
    static float ScaleFactor();
    /// Puts it over the other canvases of its sorting order.
    void BringToFront();

private:
    friend class RectTransform;
    friend class UiTree;

    void OnCreate() override;
    bool IsRoot() const;
    void FitToScreen();

    int lift = 0;
    /// How many nodes it showed last in the world, to make room for as many at once.
    std::size_t worldNodeCount = 0;
};

/// Fades, and switches input for, everything at and below its object.
class CanvasGroup final : public UiComponent {
public:
    float Alpha = 1;
    /// When false, the controls below still stop touches but do not react.
    bool Interactable = true;
    /// When false, touches pass through.
    bool BlocksTouches = true;

    /// Whether every group at and above the object is interactable.
    static bool AllowInteraction(Ref<GameObject> object);

    void SetAlpha(float alpha) { Alpha = alpha; }
    void SetInteractable(bool isInteractable) { Interactable = isInteractable; }
};

/// Cuts off what is drawn and touched below its object at its rectangle.
class Mask final : public UiComponent {};

/// Nudges its rectangle back inside the screen, as a tooltip near an edge needs.
class KeepOnScreen final : public UiComponent {
    void LateUpdate() override;
};

/// On a canvas in the world, lifts the objects of one name inside its children off one another on the screen,
/// as the names over heroes in a crowd need: the lowest stays, and each other rises until it overlaps none
/// below it. A label counts by its text, so that short names side by side stay where they are.
/// One that then meets a screen object that it keeps out of is hidden, through a CanvasGroup of its own, so
/// that no piece of it shows beside that object's words; the others do not rise over it.
class KeepApart final : public UiComponent {
public:
    std::string Name;
    /// Screen objects drawn over the world, such as the HUD's timers, with what is active below them. Only
    /// what draws counts, so that a holder of news that come and go is kept out of only while one shows.
    std::vector<Ref<GameObject>> KeepOutOf;
    /// Objects of other names that only pass by, such as the numbers of a fight: they are not lifted, and are
    /// hidden in the same way while they meet what it keeps out of.
    std::vector<std::string> Passing;

private:
    void LateUpdate() override;
};

}  // namespace vm
