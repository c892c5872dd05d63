// Replies and events of the backend, as the client's databases decode them and the features read them: a
// party's node, a custom match's lobby, a guild's page and its chat room, reads, transactions and queries.
// The input is MessagePack, a list of frames that a stand-in server sends in turn: [request, kind, payload]
// answers the request of that number (modulo those asked so far) with a result, an event or an error for kind
// 0, 1 or 2; a string goes out as the raw frame. The client refuses what is malformed, and never fails.
#include "Mutations.h"
#include "core/Codec.h"
#include "core/Log.h"
#include "core/ProcessState.h"
#include "game/social/PartyManager.h"
#include "game/social/custom/CustomMatchRules.h"
#include "game/social/guilds/GuildSummaryData.h"
#include "online/Documents.h"
#include "online/LocalNetwork.h"
#include "online/Realtime.h"

namespace vm {
namespace {

/// Takes the client's requests, and says whatever it is told to.
class StandIn : public NetworkService {
public:
    void Accept(std::string_view, Ptr<Channel> channel) override { channels.push_back(std::move(channel)); }
    HttpResponse Get(std::string_view) override { return {404, ""}; }

    void Hear() {
        std::erase_if(channels,
                      [](const Ptr<Channel>& channel) { return channel->ClosedWith().has_value(); });
        for (const Ptr<Channel>& channel : channels) {
            while (const std::optional<std::string> frame = channel->Receive())
                requests.push_back(MessagePack::Decode(*frame).AsDict().At("id").AsLong());
        }
    }

    void Forget() { requests.clear(); }

    void Say(const Value& order) {
        if (channels.empty()) return;
        if (order.IsString()) return channels.back()->Send(order.AsString());
        if (!order.IsList() || order.AsList().Count() < 3 || requests.empty()) return;
        const List parts = order.AsList();
        constexpr const char* kKinds[] = {"result", "event", "error"};
        const Value& request = parts[0];
        const Value& kind = parts[1];
        if (!request.IsInteger() || !kind.IsInteger()) return;
        const auto index = static_cast<std::size_t>(request.AsLong() & 0xffff) % requests.size();
        const Dict frame{{"id", requests[index]},
                         {kKinds[static_cast<std::size_t>(kind.AsLong() & 0xff) % 3], parts[2]}};
        channels.back()->Send(MessagePack::Encode(frame));
    }

private:
    std::vector<Ptr<Channel>> channels;
    std::vector<std::int64_t> requests;
};

/// A failure that nobody waits for is no fault of the client's.
template <class T>
void Observe(const Task<T>& task) {
    if (task) static_cast<void>(task.Failure());
}

Dict AsDict(const Value& value) {
    return value.IsDict() ? value.AsDict() : Dict();
}

/// The client, with the listeners that the features keep.
struct Client {
    Client() : owner(New<Object>()) {
        Time::UseVirtualClock(DateTime::FromUnixSeconds(1'767'787'200));
        network = New<UnreliableNetwork>(New<LocalNetwork>(server));
        Online::Join(network, LocalNetwork::ServiceAddress());
        const RealtimeRef party = RealtimeRef("party").Child("parties/ABCDEFGH");
        const RealtimeRef lobby = RealtimeRef("custommatch").Child("matches/ABCDEFGH");
        const RealtimeRef room = RealtimeRef("chat").Child("rooms/guild/ms");
        listeners = {
            party.OnValue(
                {owner, [](const RealtimeEvent& event) { PartyState::FromDict(AsDict(event.Data)); }}),
            lobby.OnValue({owner,
                           [](const RealtimeEvent& event) {
                               CustomMatchState::FromDictionary(AsDict(event.Data));
                               Value node = event.Data;
                               CustomMatchRules::Join(node, "me", {{"name", "me"}}, "1");
                               CustomMatchRules::RemoveMember(node, "me");
                           }}),
            room.OnChildAdded({.Last = 21}, {owner, [](const RealtimeEvent& event) { AsDict(event.Data); }}),
            room.OnChildRemoved({owner, [](const RealtimeEvent&) {}}),
            Documents::Listen("guilds", "guild",
                              {owner, [](const DocumentSnapshot& guild) { ReadGuild(guild); }}),
            Documents::Listen(DocumentQuery::WhereIdIn("friends", {"a", "b"}),
                              {owner,
                               [](const std::vector<DocumentSnapshot>& cards) {
                                   for (const DocumentSnapshot& card : cards) AsDict(card.Data["g"]);
                               }}),
        };
    }

    static void ReadGuild(const DocumentSnapshot& guild) {
        New<GuildSummaryData>(guild.Id, guild.Data);
        for (const auto& [uid, member] : AsDict(guild.Data["members"])) {
            if (member["weaponRequest"].IsDict()) GuildWeaponRequestData(member["weaponRequest"].AsDict());
        }
    }

    /// The reads and writes of one input, which its frames may answer; those of the last input are read, or
    /// given up.
    void Ask() {
        if (guildRead && guildRead.IsSucceeded()) ReadGuild(guildRead.Result());
        if (lobbyRead && lobbyRead.IsSucceeded())
            CustomMatchState::FromDictionary(AsDict(lobbyRead.Result()));
        Observe(guildRead);
        Observe(lobbyRead);
        Observe(page);
        Observe(seat);
        Observe(ticket);
        const RealtimeRef lobby = RealtimeRef("custommatch").Child("matches/ABCDEFGH");
        guildRead = Documents::Get("guilds", "guild");
        lobbyRead = lobby.Get();
        page = RealtimeRef("chat").Child("rooms/guild/ms").GetChildren({.Last = 21});
        seat = lobby.RunTransaction({owner, [](Value& node) {
                                         return CustomMatchRules::Join(node, "me", {}, "1") ==
                                                CustomMatchRules::JoinResult::Joined;
                                     }});
        ticket = Documents::RunTransaction("tickets", "me", {owner, [](DocumentTransaction& open) {
                                                                 open.Update({{"force", true}});
                                                                 return true;
                                                             }});
    }

    void Run(int rounds) {
        for (int round = 0; round < rounds; ++round) {
            Time::AdvanceVirtualClock(0.5);
            Online::Update();
            server.Hear();
        }
    }

    StandIn server;
    Ptr<Object> owner;
    Ptr<UnreliableNetwork> network;
    std::vector<Subscription> listeners;
    Task<DocumentSnapshot> guildRead;
    Task<Value> lobbyRead;
    Task<Dict> page;
    Task<RealtimeOutcome> seat;
    Task<bool> ticket;
};

/// Left to the end of the process, when static state is gone already.
Client* client = nullptr;

/// What the server sends is never the client's error: it refuses a bad frame with a warning.
void FailOnError(LogLevel level, std::string_view line) {
    if (level != LogLevel::Error) return;
    fmt::print(stderr, "The client logged an error: {}\n", line);
    std::abort();
}

}  // namespace
}  // namespace vm

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    vm::Log::SetConsoleLevel(vm::LogLevel::Error);
    vm::client = new vm::Client();
    vm::Log::MessageLogged().Add(&vm::FailOnError);
    vm::client->Run(2);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vm;
    const std::optional<List> frames = DecodedList(data, size);
    if (!frames) return 0;
    // A new connection for each input, which the retries reach within seconds, so that no answer is left
    // waiting from the last and the numbers count from the first request of this one.
    client->network->DropConnections();
    client->server.Forget();
    client->Run(10);
    client->Ask();
    client->Run(1);
    for (const Value& frame : *frames) {
        client->server.Say(frame);
        client->Run(1);
    }
    // A connection that a frame has closed comes back, with its listeners.
    client->Run(8);
    return 0;
}

VM_MUTATE_AS_MESSAGE
