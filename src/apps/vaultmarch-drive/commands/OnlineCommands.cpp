// The network's troubles, the embedded backend's switches, and what it has stored.
#include "apps/common/Connectivity.h"
#include "apps/vaultmarch-drive/Driver.h"
#include "core/Codec.h"
#include "core/Text.h"
#include "local/backend/Backend.h"
#include "online/Auth.h"
#include "online/Functions.h"
#include "online/LocalNetwork.h"

namespace vm {
namespace {

constexpr double kStoreWaitSeconds = 10;

UnreliableNetwork& NetworkOf(Driver& driver) {
    return driver.Game().GetConnectivity().GetNetwork();
}

Backend& BackendOf(Driver& driver) {
    return driver.Game().GetConnectivity().EmbeddedBackend();
}

std::string SignedInUid() {
    if (!Auth::CurrentUser()) throw Error("nobody is signed in");
    return Auth::CurrentUser()->UserId;
}

/// Quoted text, or JSON without blanks.
Value TakeValue(Arguments& arguments) {
    const Word word = arguments.Take("a value");
    return word.IsQuoted ? word.Text : Json::Parse(word.Text);
}

Value ChildOf(const Value& parent, const std::string& key) {
    return parent.IsList() ? parent[Value(key).AsInt()] : parent[key];
}

/// A path that starts with "~" reads the signed-in player's document of another collection:
/// "~shops/document".
Value ReadStored(Driver& driver, const std::string& path) {
    std::vector<std::string> keys = path.empty() ? std::vector<std::string>() : Text::Split(path, '/');
    const bool isElsewhere = !keys.empty() && keys.front().starts_with('~');
    Value value;
    BackendOf(driver).Transact([&](Store& store) {
        if (!isElsewhere) return void(value = store.Player(SignedInUid()));
        if (const auto found = store.Find(keys.front().substr(1), SignedInUid())) value = *found;
    });
    for (size_t key = isElsewhere ? 1 : 0; key < keys.size(); ++key) value = ChildOf(value, keys[key]);
    return value;
}

void Latency(Driver& driver, Arguments& arguments) {
    NetworkOf(driver).SetLatency(arguments.TakeNumber("seconds"));
}

void Stall(Driver& driver, Arguments& arguments) {
    NetworkOf(driver).Stall(arguments.TakeNumber("seconds"));
}

void Drop(Driver& driver, Arguments&) {
    NetworkOf(driver).DropConnections();
}

void GoOffline(Driver& driver, Arguments&) {
    NetworkOf(driver).SetOffline(true);
}

void GoOnline(Driver& driver, Arguments&) {
    NetworkOf(driver).SetOffline(false);
}

void SetEntry(const Dict& settings, Arguments& arguments) {
    const std::string name = arguments.Take("a name").Text;
    settings.Set(name, TakeValue(arguments));
}

void SwitchBackend(Driver& driver, Arguments& arguments) {
    ServerSettings& settings = BackendOf(driver).Settings;
    const std::string setting = arguments.Take("a setting").Text;
    if (setting == "maintenance") {
        settings.MaintenanceMessage = arguments.TakeKeyword("off") ? "" : arguments.Take("a message").Text;
    } else if (setting == "minimum-version") {
        settings.MinimumVersion = arguments.Take("a version").Text;
    } else if (setting == "development") {
        settings.AllowsDevelopmentCommands = TakeValue(arguments).AsBool();
    } else if (setting == "ban") {
        settings.BannedPlayers.insert(SignedInUid());
    } else if (setting == "unban") {
        settings.BannedPlayers.clear();
    } else if (setting == "fail") {
        settings.NextReplies.Set(arguments.Take("a command").Text, nullptr);
    } else if (setting == "reply") {
        SetEntry(settings.NextReplies, arguments);
    } else if (setting == "config") {
        SetEntry(settings.RemoteConfig, arguments);
    } else if (setting == "switch") {
        SetEntry(settings.Switches, arguments);
    } else {
        throw Error("the backend has no setting {}", setting);
    }
}

void Call(Driver& driver, Arguments& arguments) {
    const std::string name = arguments.Take("a command").Text;
    driver.Game();
    const Task<Value> call =
        Functions::Call(name, arguments.IsEmpty() ? Dict() : TakeValue(arguments).AsDict());
    driver.RunUntil([&] { return call.IsCompleted(); }, kStoreWaitSeconds);
    const Value reply = call.Result();
    if (reply["error"].HasValue()) throw Error("the backend answered {}", Json::Write(reply));
}

void PrintStored(Driver& driver, Arguments& arguments) {
    const Value value = ReadStored(driver, arguments.IsEmpty() ? "" : arguments.Take("a path").Text);
    fmt::print("{}\n", Json::Write(value, Json::Layout::Indented));
}

void SetStored(Driver& driver, Arguments& arguments) {
    const std::vector<std::string> keys = Text::Split(arguments.Take("a path").Text, '/');
    const Value value = TakeValue(arguments);
    BackendOf(driver).Transact([&](Store& store) {
        Value parent = store.Player(SignedInUid());
        for (const std::string& key : std::span(keys).first(keys.size() - 1)) {
            if (parent.IsDict() && !parent[key].HasValue()) parent.AsDict().EnsureDict(key);
            parent = ChildOf(parent, key);
        }
        parent.IsList() ? parent.AsList().Set(Value(keys.back()).AsInt(), value)
                        : parent.AsDict().Set(keys.back(), value);
    });
}

void ExpectStored(Driver& driver, Arguments& arguments) {
    const std::string path = arguments.Take("a path").Text;
    const Value expected = TakeValue(arguments);
    const auto isStored = [&] {
        const Value stored = ReadStored(driver, path);
        return stored.HasValue() ? stored == expected : expected.IsNull();
    };
    if (!driver.RunUntil(isStored, kStoreWaitSeconds)) {
        throw Error("the stored value is {}", Json::Write(ReadStored(driver, path)));
    }
}

void TypeCode(Driver& driver, Arguments&) {
    const std::vector<OutgoingMail>& outbox = BackendOf(driver).Outbox();
    if (outbox.empty()) throw Error("no code has been mailed");
    driver.RunLine(fmt::format("type \"{}\"", outbox.back().Code));
}

const bool kRegistered = RegisterCommands({
    {"latency", &Latency},
    {"stall", &Stall},
    {"drop", &Drop},
    {"offline", &GoOffline},
    {"online", &GoOnline},
    {"backend", &SwitchBackend},
    {"call", &Call},
    {"stored", &PrintStored},
    {"set-stored", &SetStored},
    {"expect-stored", &ExpectStored},
    {"type-code", &TypeCode},
});

}  // namespace
}  // namespace vm
