#include "core/Object.h"

#include "core/Census.h"
#include "core/TypeInfo.h"

namespace vm {
namespace {

int liveCount = 0;

}  // namespace

Lifeline::~Lifeline() {
    if (knot && --knot->holders == 0) delete knot;
}

Object::Object() {
    static std::uint64_t lastId = 0;
    lifeline.knot = new Lifeline::Knot{this, ++lastId, 1};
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
