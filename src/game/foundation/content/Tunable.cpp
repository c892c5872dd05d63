/*
 * Keeps what a Variable holds in this run outside the shared definition, in a table per value type
 * keyed by the variable. Get, Set and Changed all go through CurrentOf, whose first access creates
 * the entry.
 */
#include "game/foundation/content/Tunable.h"

#include "core/Describe.h"
#include "core/ProcessState.h"

namespace vm {
namespace {

/// What a variable holds in this run. Definitions outlive a restart of the client, so it is kept apart.
template <class T>
struct Current {
    std::optional<T> Written;
    Signal<T> Changed;
};

template <class T>
Current<T>& CurrentOf(const Variable<T>* variable) {
    static ProcessState<std::map<Asset<Object>, Current<T>>> variables;
    return (*variables)[variable];
}

}  // namespace

template <class T>
T Variable<T>::Get() const {
    // Written is empty until the first effective Set, so the authored value shows through.
    return CurrentOf(this).Written.value_or(this->value);
}

template <class T>
void Variable<T>::Set(T newValue) const {
    if (newValue == Get()) return;
    // Written before the signal, so a listener that calls Get already sees the new value.
    CurrentOf(this).Written = newValue;
    Changed().Invoke(newValue);
}

template <class T>
Signal<T>& Variable<T>::Changed() const {
    return CurrentOf(this).Changed;
}

// A further value type needs a line here and an extern one in the header, since the member bodies
// are visible only in this file.
template class Variable<float>;
template class Variable<int>;
template class Variable<bool>;
template class Variable<std::string>;

#define VM_DESCRIBE_SHARED(ConstantClass, VariableClass) \
    VM_DESCRIBE(ConstantClass, Definition) {             \
        VM_FIELDS(value);                                \
    }                                                    \
    VM_DESCRIBE(VariableClass, ConstantClass) {          \
        VM_ACTIONS(Set);                                 \
    }

VM_DESCRIBE_SHARED(FloatConstant, FloatVariable)
VM_DESCRIBE_SHARED(IntConstant, IntVariable)
VM_DESCRIBE_SHARED(BoolConstant, BoolVariable)
VM_DESCRIBE_SHARED(StringConstant, StringVariable)

}  // namespace vm
