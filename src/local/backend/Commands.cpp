/*
 * Holds the registries of commands, development actions and jobs, which namespace-scope constants
 * fill as their constructors run, and turns refusals into replies. Each registry is a static
 * inside a function, so it exists at its first use, whichever source file initialises first.
 */
#include "local/backend/Commands.h"

namespace vm {
namespace {

std::map<std::string, BackendCommand, std::less<>>& Commands() {
    static std::map<std::string, BackendCommand, std::less<>> commands;
    return commands;
}

std::map<std::string, DevelopmentAction, std::less<>>& DevelopmentActions() {
    static std::map<std::string, DevelopmentAction, std::less<>> actions;
    return actions;
}

std::vector<BackendJob>& Jobs() {
    static std::vector<BackendJob> jobs;
    return jobs;
}

// Cuts one trailing underscore with digits: "rename_12" becomes "rename", while "rename_",
// "rename12" and "12" stay whole. Find looks up only the cut name, so no command can be registered
// under a name with such an ending.
std::string_view WithoutShardSuffix(std::string_view name) {
    const std::size_t mark = name.find_last_not_of("0123456789");
    const bool hasSuffix = mark != name.npos && name[mark] == '_' && mark + 1 < name.size();
    return hasSuffix ? name.substr(0, mark) : name;
}

}  // namespace

Refusal Refusal::With(Dict reply) {
    Refusal refusal("The request was refused");
    refusal.reply = std::move(reply);
    return refusal;
}

// A plain refusal answers with its reason; one made by With answers with its own keys, and its
// fixed text stays in what().
Dict Refusal::Reply() const {
    return reply.value_or(Dict{{"error", what()}});
}

void Require(bool condition, std::string_view reason) {
    if (!condition) throw Refusal(std::string(reason));
}

int RequireWhole(const Value& sent, int least, int most, std::string_view reason) {
    Require(sent.IsWholeIn(least, most), reason);
    return sent.AsInt();
}

CommandSet::CommandSet(std::initializer_list<BackendCommand> commands) {
    for (const BackendCommand& command : commands) {
        // emplace keeps the first entry of a name. Thrown while a namespace-scope constant is
        // being built, the error cannot be caught, so a duplicate ends the program at start.
        if (!Commands().emplace(command.Name, command).second) {
            throw Error("There are two backend commands named \"{}\"", command.Name);
        }
    }
}

const BackendCommand* CommandSet::Find(std::string_view name) {
    const auto found = Commands().find(WithoutShardSuffix(name));
    return found == Commands().end() ? nullptr : &found->second;
}

DevelopmentActionSet::DevelopmentActionSet(std::initializer_list<DevelopmentAction> actions) {
    for (const DevelopmentAction& action : actions) {
        if (!DevelopmentActions().emplace(action.Name, action).second) {
            throw Error("There are two development actions named \"{}\"", action.Name);
        }
    }
}

const DevelopmentAction* DevelopmentActionSet::Find(std::string_view name) {
    const auto found = DevelopmentActions().find(name);
    return found == DevelopmentActions().end() ? nullptr : &found->second;
}

BackendJob::BackendJob(double intervalSeconds, void (*run)(Backend&))
    : IntervalSeconds(intervalSeconds), Run(run) {
    Jobs().push_back(*this);
}

const std::vector<BackendJob>& BackendJob::All() {
    return Jobs();
}

}  // namespace vm
