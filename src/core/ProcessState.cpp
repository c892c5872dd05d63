#include "core/ProcessState.h"

#include <vector>

namespace vm {
namespace {

struct MadeState {
    void* state;
    void (*reset)(void*);
};

std::vector<MadeState>& MadeStates() {
    static std::vector<MadeState> states;
    return states;
}

}  // namespace

void detail::OnProcessReset(void* state, void (*reset)(void*)) {
    MadeStates().push_back({state, reset});
}

void ResetProcessState() {
    // A destructor may use state that was reset before it, which is then made and reset once more.
    while (!MadeStates().empty()) {
        const MadeState last = MadeStates().back();
        MadeStates().pop_back();
        last.reset(last.state);
    }
}

}  // namespace vm
