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
    const std::optional<List> decoded = DecodedList(data, size);
    if (!decoded || decoded->IsEmpty() || !(*decoded)[0].IsString()) return 0;
    const List message = *decoded;
    if (!match || !RunningMatch::IsRunning()) {
        delete match;
        match = new RunningMatch();
    }
    match->Hear(message[0].AsString(), message.Count() > 1 ? message[1] : Value());
    return 0;
}

VM_MUTATE_AS_MESSAGE
