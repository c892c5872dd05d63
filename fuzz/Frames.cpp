// One frame to the embedded server, as a socket would bring it: the first byte says where it goes, the rest
// is the frame. 0: a signed-in backend session; 1: a new connection to the rooms; 2: a seat in a match room
// that has started, whose hero steers.
// The server answers, refuses or closes the connection, and never fails.
#include "Mutations.h"
#include "core/Codec.h"
#include "core/Log.h"
#include "core/ProcessState.h"
#include "engine/assets/Assets.h"
#include "game/foundation/content/VaultmarchConfigRootSO.h"
#include "game/match/TierMapSO.h"
#include "local/backend/Backend.h"
#include "local/backend/NewPlayer.h"
#include "local/backend/Rewards.h"
#include "local/match/Matchmaking.h"
#include "online/LocalNetwork.h"
#include "online/Rooms.h"

namespace vm {
namespace {

enum Destination : std::uint8_t { kBackend, kRooms, kSeat, kDestinationCount };

/// A server with one player, who is signed in and has a match to play.
struct Server {
    Server() {
        backend.Settings.AllowsDevelopmentCommands = true;
        backend.Transact([&](Store& db) {
            uid = db.Accounts.CreateGuest().Uid;
            token = db.Accounts.IssueToken(uid, TokenKind::Session);
            EnsurePlayer(db, uid);
        });
    }

    Ptr<Channel> Connect(const char* path) { return network.Connect({.Host = "embedded", .Path = path}); }

    void Run(int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            Time::AdvanceVirtualClock(1.0 / 60);
            backend.Step();
        }
    }

    /// A session that has said who it is.
    Channel& Session() {
        if (!session || session->ClosedWith()) {
            session = Connect("/backend");
            session->Send(MessagePack::Encode(Dict{{"id", 1}, {"op", "auth.resume"}, {"token", token}}));
            Run(1);
        }
        return *session;
    }

    /// A seat in the player's match, which is recorded anew once the last one is over.
    Channel& Seat() {
        if (seat && !seat->ClosedWith()) return *seat;
        if (seat || matchId.empty()) {
            backend.Transact([&](Store& db) {
                const Asset<TierMapSO> map = FindByName(ContentRoot().maps, "MossyCrypt");
                matchId = Matchmaking::Record(db, {.Map = map, .Teams = {{{}, {uid}}}});
            });
        }
        seat = Connect("/rooms");
        seat->Send(MessagePack::Encode(Dict{{"op", "joinOrCreate"},
                                            {"name", Matchmaking::kRoomName},
                                            {"token", token},
                                            {"options", Dict{{Matchmaking::kRoomKey, matchId}}}}));
        Run(2);
        seat->Send(EncodeRoomMessage("loaded", {}));
        RunUntilHeard(*seat, "i");
        seat->Send(EncodeRoomMessage("ready", {}));
        RunUntilHeard(*seat, "start");
        return *seat;
    }

    /// A hero steers once the room has greeted it, and the match reads what it sends only once it has
    /// started.
    void RunUntilHeard(Channel& channel, const char* type) {
        constexpr int kMostFrames = 20 * 60;
        for (int frame = 0; frame < kMostFrames && !channel.ClosedWith(); ++frame) {
            Run(1);
            while (const std::optional<std::string> bytes = channel.Receive()) {
                const Value message = MessagePack::Decode(*bytes, kServerMessageLimits);
                if (message.IsList() && !message.AsList().IsEmpty() && message[0] == Value(type)) return;
            }
        }
    }

    static void Drain(Channel& channel) {
        while (channel.Receive()) {
        }
    }

    Backend backend{{}, 1};
    LocalNetwork network{backend};
    std::string uid;
    std::string token;
    std::string matchId;
    Ptr<Channel> session;
    Ptr<Channel> seat;
};

Server* server = nullptr;

}  // namespace
}  // namespace vm

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    using namespace vm;
    Log::SetConsoleLevel(LogLevel::Error);
    Time::UseVirtualClock(DateTime::FromUnixSeconds(1'767'787'200));
    Assets::Mount(Assets::ShippedFolder());
    server = new Server();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vm;
    if (size == 0) return 0;
    std::string frame(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % kDestinationCount) {
        case kBackend: {
            Channel& session = server->Session();
            session.Send(std::move(frame));
            server->Run(2);
            Server::Drain(session);
            break;
        }
        case kRooms: {
            const Ptr<Channel> arrival = server->Connect("/rooms");
            arrival->Send(std::move(frame));
            server->Run(2);
            Server::Drain(*arrival);
            arrival->Close(CloseCode::kNormal);
            break;
        }
        default: {
            Channel& seat = server->Seat();
            seat.Send(std::move(frame));
            server->Run(3);
            Server::Drain(seat);
        }
    }
    return 0;
}

#if VM_FUZZING
extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t capacity,
                                               unsigned seed) {
    if (size < 2 || seed % 16 == 0) return LLVMFuzzerMutate(data, size, capacity);
    return 1 + vm::MutateMessage(data + 1, size - 1, capacity - 1, seed);
}
#endif
