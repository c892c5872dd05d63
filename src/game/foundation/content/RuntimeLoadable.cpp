/*
 * Builds the error for a nested definition that was not loaded, naming its class even when the
 * definition is null.
 */
#include "game/foundation/content/RuntimeLoadable.h"

namespace vm {
namespace {

std::string KindOf(const Object* config) {
    // The null test comes first because typeid of a dereferenced null pointer throws
    // std::bad_typeid.
    return config ? TypeInfo::NameOf(typeid(*config)) : "A missing definition";
}

}  // namespace

RuntimeDataNotLoadedException::RuntimeDataNotLoadedException(const Asset<Object>& config,
                                                             const std::string& name,
                                                             const std::string& expected)
    : Error("{} named \"{}\" is not loaded; expected instance of {}", KindOf(config.Get()), name, expected),
      Config(config),
      Name(name) {}

}  // namespace vm
