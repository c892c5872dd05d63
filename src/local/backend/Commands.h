// A feature's commands are functions in one file under commands/, which registers them:
//
//     Dict Rename(CommandCall& call) {
//         Require(!call.Request.GetString("name").empty(), "A name is needed");
//         call.Player().Set("nickname", call.Request["name"]);
//         return {{"success", true}};
//     }
//     const CommandSet kCommands{{"rename", Rename}, {"grantAll", GrantAll, CommandAccess::Development}};
//
// A command is one transaction, and is answered after that has committed. Whatever it throws undoes it.
// The backend outlives a restart of the client: no Task, Timers, ProcessState or Random::Shared here.
#pragma once

#include "local/backend/Store.h"

namespace vm {

class Backend;

/// Turns a request down.
class Refusal : public Error {
public:
    /// Answers {"error": reason}.
    using Error::Error;
    /// Answers with a command's own refusal keys.
    static Refusal With(Dict reply);

    Dict Reply() const;

private:
    std::optional<Dict> reply;
};

/// Refuses unless the condition holds.
void Require(bool condition, std::string_view reason);

/// A count, index or level that the client sent, refused with `reason` unless it is an integer from `least`
/// to `most`, so that what follows may add to it and index with it.
int RequireWhole(const Value& sent, int least, int most, std::string_view reason);

/// One call of a command.
struct CommandCall {
    /// The caller's private document, as Store::Player gives it.
    Dict Player() const { return Db.Player(Uid); }

    Store& Db;
    /// Empty only in a command that anyone may call.
    std::string Uid;
    /// Whatever the client sent. Reading it as the wrong type refuses the call.
    Dict Request;
    /// For a look at the open rooms.
    const Backend& Host;
};

enum class CommandAccess { SignedIn, Anyone, Development };

/// A command under the name that the client calls.
struct BackendCommand {
    std::string Name;
    Dict (*Run)(CommandCall& call);
    CommandAccess Access = CommandAccess::SignedIn;
};

/// Registers commands, as a constant at namespace scope.
struct CommandSet {
    CommandSet(std::initializer_list<BackendCommand> commands);
    /// With or without a shard suffix. Null for an unknown name.
    static const BackendCommand* Find(std::string_view name);
};

/// One of the development menu's actions, which the development command "debugAction" carries out on the
/// caller's account by name. Its parameter, often empty, is the request's "param".
struct DevelopmentAction {
    std::string Name;
    void (*Run)(CommandCall& call);
};

/// Registers a feature's development actions, as a constant at namespace scope beside its commands.
struct DevelopmentActionSet {
    DevelopmentActionSet(std::initializer_list<DevelopmentAction> actions);
    /// Null for an unknown name.
    static const DevelopmentAction* Find(std::string_view name);
};

/// Registers work that the backend does by itself every so often, as a constant at namespace scope.
struct BackendJob {
    BackendJob(double intervalSeconds, void (*run)(Backend& backend));
    static const std::vector<BackendJob>& All();

    double IntervalSeconds;
    void (*Run)(Backend& backend);
};

}  // namespace vm
