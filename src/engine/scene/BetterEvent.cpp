/*
 * Turns authored text into bound calls and runs them. Read takes each text apart, looks among the
 * target's candidates for the one object that has the action, and stores it with its bound
 * arguments in Events. Invoke runs those entries in order and then the listeners added by code.
 * After a copy, Remap points the entries at the copied objects.
 */
#include "engine/scene/BetterEvent.h"

#include "core/Log.h"
#include "core/Text.h"

namespace vm {
namespace {

/// `Target.Class.Action(arguments)`, taken apart. The class is optional.
struct AuthoredCall {
    Value target;
    std::string className;
    std::string action;
    List arguments;
};

Value AtOrigin(Value value, const Value& origin) {
    value.Origin = origin.Origin;
    return value;
}

/// Arguments stay text, which every field type reads; quotes protect commas and spaces.
List ParseArguments(std::string_view text, const Value& origin) {
    List arguments;
    // Without this, the comma appended below would turn empty text into one empty argument, and
    // Play() would look for an action that takes one.
    if (Text::Trim(text).empty()) return arguments;
    std::string argument;
    bool isInQuotes = false;
    // The appended comma ends the last argument in the same way as the others: 1, "a, b" gives 1
    // and a, b.
    for (const char character : std::string(text) + ',') {
        if (character == '"') isInQuotes = !isInQuotes;
        if (character != ',' || isInQuotes) {
            argument += character;
            continue;
        }
        // The comparison with null comes before the quotes are removed, so a quoted "null" stays
        // text.
        const std::string word = Text::Trim(std::exchange(argument, {}));
        arguments.Add(
            AtOrigin(word == "null" ? Value(nullptr) : Value(Text::Replace(word, "\"", "")), origin));
    }
    return arguments;
}

AuthoredCall ParseCall(const Value& authored) {
    const std::string& text = authored.AsString();
    // Only what stands before the first parenthesis is split, so dots within arguments do no harm.
    // If there is no parenthesis the whole text is split, and the check below rejects it.
    const std::size_t open = text.find('(');
    const std::vector<std::string> names = Text::Split(text.substr(0, open), '.');
    if (open == std::string::npos || !text.ends_with(')') || names.size() < 2 || names.size() > 3) {
        throw Error("expected Target.Action(arguments), found \"{}\"", text);
    }
    // The 2 stands for both parentheses: A.B(12) has 7 characters and opens at 3, which leaves 7 -
    // 3 - 2 = 2.
    return {.target = AtOrigin(names.front(), authored),
            .className = names.size() == 3 ? names[1] : "",
            .action = names.back(),
            .arguments = ParseArguments(text.substr(open + 1, text.size() - open - 2), authored)};
}

bool IsOfClass(const Object& object, const std::string& className) {
    if (className.empty()) return true;
    const TypeInfo* type = TypeInfo::Find(className);
    if (!type) throw Error("there is no class {}", className);
    return object.GetType().IsA(*type->Type);
}

BetterEventEntry Bind(const AuthoredCall& call, Reader& reader) {
    BetterEventEntry entry;
    // The search goes on after a match, so that two candidates with the same action are an error
    // and not settled by their order.
    for (Object* candidate : reader.ResolveTargets(call.target)) {
        const ActionInfo* action = candidate->GetType().FindAction(call.action, call.arguments.Count());
        if (!action || !IsOfClass(*candidate, call.className)) continue;
        if (entry.Target) {
            throw Error("{} and {} on {} both have {}: name the class", entry.Target->GetType().Name,
                        candidate->GetType().Name, call.target, call.action);
        }
        entry = {candidate, action->Bind(call.arguments, reader)};
    }
    if (!entry.Target) {
        throw Error("{} has no action {} with {} argument(s)", call.target, call.action,
                    call.arguments.Count());
    }
    return entry;
}

}  // namespace

void BetterEventEntry::Invoke() const {
    if (Target && Delegate) Delegate->Invoke(*Target);
}

void BetterEvent::Invoke() const {
    try {
        // Each entry is copied and the size read anew, since an action may change this very list
        // while it runs.
        for (std::size_t index = 0; index < Events.size(); ++index) BetterEventEntry(Events[index]).Invoke();
        Signal::Invoke();
    } catch (const std::exception& failure) {
        Log::Warning("BetterEvent Exception: {}", failure.what());
    }
}

void BetterEvent::Read(const Value& authored, Reader& reader) {
    Events.clear();
    if (!authored.HasValue()) return;
    for (const Value& call : authored.AsList()) {
        // Caught for each call, so that one bad line is reported and the others still work.
        try {
            Events.push_back(Bind(ParseCall(call), reader));
        } catch (const std::exception& failure) {
            reader.Report(call, failure.what());
        }
    }
}

void BetterEvent::Remap(const Remapper& remapper) {
    RemoveAllListeners();  // They were added to the original.
    for (BetterEventEntry& entry : Events) {
        // A target without a copy is kept, so a call to something outside the copied objects still
        // reaches it.
        if (Object* copy = remapper.CopyOf(entry.Target.GetLifeline())) entry.Target = copy;
        if (!entry.Delegate) continue;
        if (Ptr<BoundAction> remapped = entry.Delegate->Remapped(remapper)) entry.Delegate = remapped;
    }
}

}  // namespace vm
