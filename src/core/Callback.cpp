/*
 * Compares callbacks, ties their bodies to an owner's lifeline, and pins body and owner for the
 * length of a call.
 */
#include "core/Callback.h"

namespace vm {

bool CallbackBase::operator==(const CallbackBase& other) const {
    if (body == other.body) return true;
    // Separately made closures have no method bits, so they are unequal even under one owner; only
    // copies sharing a body match.
    if (!body || !other.body || body->method == MethodBits{}) return false;
    return body->method == other.body->method && body->owner.Id() == other.body->owner.Id();
}

bool CallbackBase::IsOwnedBy(const Owner& owner) const {
    return body && body->isOwned && body->owner.Id() == owner.GetLifeline().Id();
}

void CallbackBase::Adopt(Body* newBody) {
    body.reset(newBody);
}

void CallbackBase::BindTo(const Owner& owner, MethodBits method) {
    body->owner = owner.GetLifeline();
    body->isOwned = true;
    body->method = method;
}

CallbackBase::Pin::Pin(const CallbackBase& callback) : body(callback.body) {
    if (Object* object = body->owner.Get()) owner = object->weak_from_this().lock();
}

CallbackBase::Pin::~Pin() = default;

}  // namespace vm
