#include "core/Object.h"

#include "core/TypeInfo.h"

namespace vm {

Lifeline::~Lifeline() {
    if (knot && --knot->holders == 0) delete knot;
}

Object::Object() {
    static std::uint64_t lastId = 0;
    lifeline.knot = new Lifeline::Knot{this, ++lastId, 1};
}

Object::~Object() {
    CutLifeline();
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
