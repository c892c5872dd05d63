/*
 * Gives each Object a separately allocated Knot, counted by the Lifelines that hold it. Destroying
 * the object only clears the knot's pointer; the last Lifeline frees the knot.
 */
#include "core/Object.h"

#include "core/Census.h"
#include "core/Cluster.h"
#include "core/TypeInfo.h"

namespace vm {
namespace {

int liveCount = 0;

}  // namespace

Lifeline::~Lifeline() {
    if (knot && --knot->holders == 0) GiveMemory(knot, sizeof(Knot), alignof(Knot), knot->block);
}

Object::Object() {
    static std::uint64_t lastId = 0;
    ClusterBlock* block = Cluster::OpenBlock();
    void* memory = TakeMemory(sizeof(Lifeline::Knot), alignof(Lifeline::Knot), block);
    // Ids start at 1, as 0 means none, and the first holder is the object's own lifeline.
    lifeline.knot = ::new (memory) Lifeline::Knot{this, ++lastId, 1, block};
    ++liveCount;
}

Object::~Object() {
    CutLifeline();
    --liveCount;
}

int LiveObjectCount() {
    return liveCount;
}

const TypeInfo& Object::GetType() const {
    return TypeInfo::Of(typeid(*this));
}

void Object::CutLifeline() {
    lifeline.knot->object = nullptr;
}

void ThrowMissing(const std::type_info& pointerType) {
    throw Error("The {} is missing or destroyed", TypeInfo::NameOf(pointerType));
}

}  // namespace vm
