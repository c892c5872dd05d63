/*
 * Rethrows the stored exception to reach its text, since an exception_ptr cannot be read directly.
 */
#include "core/Error.h"

namespace vm {

std::string MessageOf(const std::exception_ptr& failure) {
    if (!failure) return "";
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& caught) {
        return caught.what();
    }
}

}  // namespace vm
