#include "engine/render/Renderable.h"

#include "core/Describe.h"
#include "core/ProcessState.h"
#include "engine/render/WorldQueue.h"

namespace vm {
namespace {

/// The enabled drawables. One that leaves makes a gap, so that the others keep their drawing order. The gaps
/// close only once they are half the list: a crowd's comings and goings would otherwise renumber every
/// drawable in every frame.
struct Roster {
    std::vector<Drawable*> Slots;
    size_t GapCount = 0;
};

ProcessState<Roster> roster;

}  // namespace

VM_DESCRIBE(Drawable, Component) {}

const std::vector<Drawable*>& Drawable::All() {
    CloseGapsIfMany();
    return roster->Slots;
}

void Drawable::CloseGapsIfMany() {
    std::vector<Drawable*>& slots = roster->Slots;
    if (roster->GapCount <= slots.size() / 2) return;
    roster->GapCount = 0;
    std::erase(slots, nullptr);
    for (size_t index = 0; index < slots.size(); ++index) slots[index]->slot = index;
}

Drawable::~Drawable() {
    Leave();
}

void Drawable::OnEnable() {
    // Where nothing is drawn, nothing else would close the gaps.
    CloseGapsIfMany();
    slot = roster->Slots.size();
    roster->Slots.push_back(this);
}

void Drawable::OnDisable() {
    Leave();
}

void Drawable::Leave() {
    const std::optional<size_t> held = std::exchange(slot, std::nullopt);
    // After a process-state reset the roster is a new one.
    if (!held || *held >= roster->Slots.size() || roster->Slots[*held] != this) return;
    roster->Slots[*held] = nullptr;
    ++roster->GapCount;
}

VM_DESCRIBE(Renderable, Drawable) {
    VM_FIELDS(Material, Tint, Opacity, Tintable, Values);
}

Color Renderable::OverallTint() const {
    const ShaderValues::Common& common = Values.GetCommon();
    const Color tint = Tintable ? Tint * common.Tint : Tint;
    return tint.WithAlpha(tint.a * Opacity * common.Intensity);
}

VM_DESCRIBE(CanvasRenderable, Drawable) {}

void CanvasRenderable::Submit(WorldQueue& queue) const {
    // Drawing may bring a canvas's layout up to date.
    queue.AddCanvas(const_cast<CanvasRenderable&>(*this));
}

}  // namespace vm
