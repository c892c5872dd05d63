// One message of the match room, as the server sends it, to the real client in a running match, as the match
// fixture starts it. The message is MessagePack, as on the wire: [type, payload]. The match goes on, or ends
// as a match can, and the client never fails; a match that ended is started again for the next message.
#include "Mutations.h"
#include "core/Codec.h"
#include "support/MatchTest.h"

namespace vm {
namespace {

class RunningMatch : public MatchTest {
public:
    void TestBody() override {}

    RunningMatch() { StartMatch(); }

    static bool IsRunning() { return MatchController::inst && Match().IsMatchActive; }

    void Hear(const std::string& type, const Value& payload) {
        room->Broadcast(type, payload);
        RunFrames(3);
        TakeErrors();
        TakeWarnings();
    }
};

/// Left to the end of the process, when static state is gone already.
RunningMatch* match = nullptr;

}  // namespace
}  // namespace vm

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    vm::Log::SetConsoleLevel(vm::LogLevel::Error);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vm;
    List message;
    try {
        message = MessagePack::Decode({reinterpret_cast<const char*>(data), size}).AsList();
    } catch (const Error&) {
        return 0;
    }
    if (message.IsEmpty() || !message[0].IsString()) return 0;
    if (!match || !RunningMatch::IsRunning()) {
        delete match;
        match = new RunningMatch();
    }
    match->Hear(message[0].AsString(), message.Count() > 1 ? message[1] : Value());
    return 0;
}

#if VM_FUZZING
extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t capacity,
                                               unsigned seed) {
    return vm::MutateMessage(data, size, capacity, seed);
}
#endif
