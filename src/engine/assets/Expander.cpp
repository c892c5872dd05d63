/*
 * Turns an authored YAML file into a plain tree by laying its own keys over the templates it uses.
 * Instantiate copies a file, fills in its parameters and hands the copy to Apply, which merges the
 * used files first and then the object's own keys and children. Used files go through Instantiate
 * in turn, and openFiles holds those in progress. Dicts and lists are shared handles, so a
 * `target` is changed in place although it is passed as const.
 */
#include "engine/assets/Expander.h"

#include <deque>

#include "core/TypeInfo.h"

namespace vm {
namespace {

constexpr std::string_view kStyleFolder = "ui/styles/";

// Values built here take over the origin of the authored value, so that a fault in them can still
// be traced to its place.
Value At(Value value, const Value& origin) {
    value.Origin = origin.Origin;
    return value;
}

Dict ExpectDict(const Value& value, std::string_view what) {
    if (!value.IsDict()) throw ContentError(value, fmt::format("expected {}", what));
    return value.AsDict();
}

/// One value, a list of them or none, as a list.
List OneOrMany(const Value& value) {
    if (value.IsList()) return value.AsList();
    return value.HasValue() ? List{value} : List();
}

// Only a whole string counts: "$title" is a parameter, while a lone "$" and "cost $5" stay plain
// text.
bool IsParameter(const Value& value) {
    return value.IsString() && value.AsString().size() > 1 && value.AsString().starts_with('$');
}

/// A deep copy with the parameters filled in. A null parameter gives an absent value.
Value Substitute(const Value& value, const Dict& parameters) {
    if (IsParameter(value)) {
        const Value& argument = parameters[value.AsString().substr(1)];
        if (argument.IsAbsent())
            throw ContentError(value, fmt::format("{} is not in this file's params", value));
        // Cloned so that two uses of one parameter do not share a dict that a later merge changes
        // in place. The argument itself is not searched for parameters.
        return argument.IsNull() ? Value() : argument.Clone();
    }
    if (value.IsDict()) {
        Dict copy;
        for (const auto& [key, entry] : value.AsDict()) copy.Set(key, Substitute(entry, parameters));
        return At(copy, value);
    }
    if (!value.IsList()) return value;
    List copy;
    for (const Value& item : value.AsList()) {
        const Value filled = Substitute(item, parameters);
        // A parameter standing as a list item is spliced in: with `more` as [x, y], [a, $more, b]
        // becomes [a, x, y, b]. A list written out inside a list stays nested.
        for (const Value& each : IsParameter(item) ? OneOrMany(filled) : List{filled}) copy.Add(each);
    }
    return At(copy, value);
}

/// A nested object that names another class replaces the inherited one rather than mixing with it.
bool NamesAnotherClass(const Dict& inherited, const Dict& override) {
    // Only a dict with a single key can be a class with its fields. The same class on both sides
    // merges field by field.
    if (inherited.Count() != 1 || override.Count() != 1) return false;
    const std::string& from = inherited.begin()->Key;
    const std::string& to = override.begin()->Key;
    return from != to && TypeInfo::Find(from) && TypeInfo::Find(to);
}

// Only two dicts merge: {y: 5} over {x: 1, y: 2} gives {x: 1, y: 5}. Other values, lists included,
// replace the inherited one whole.
void MergeField(const Dict& target, const std::string& key, const Value& value) {
    const Value inherited = target[key];
    if (!inherited.IsDict() || !value.IsDict() || NamesAnotherClass(inherited.AsDict(), value.AsDict())) {
        return target.Set(key, value);
    }
    for (const auto& [field, entry] : value.AsDict()) MergeField(inherited.AsDict(), field, entry);
    target.Set(key, At(inherited, value));
}

// A capital first letter marks a component. `false` removes an inherited one, and null stands for
// no fields, so it adds the component or leaves the inherited fields as they are. Deeper fields go
// through MergeField alone, where neither has a special meaning.
void MergeKey(const Dict& target, const std::string& key, const Value& value) {
    const bool isComponent = !key.empty() && std::isupper(static_cast<unsigned char>(key.front()));
    if (isComponent && value.IsBool() && !value.AsBool()) {
        if (!target.Remove(key)) throw ContentError(value, fmt::format("there is no {} to remove", key));
    } else {
        MergeField(target, key, isComponent && value.IsNull() ? At(Dict(), value) : value);
    }
}

/// The nearest descendant at that path, or an absent value.
Value FindDescendant(const Value& object, std::string_view path) {
    // Goes level by level, so a shallower match wins. For "a/b" it finds an `a`, looks for `b` at
    // any depth below it, and tries the next `a` if there is none.
    const std::size_t slash = path.find('/');
    for (std::deque<Value> open{object}; !open.empty(); open.pop_front()) {
        for (const Value& child : OneOrMany(open.front()["children"])) {
            open.push_back(child);
            if (child["name"].ToString() != path.substr(0, slash)) continue;
            const Value found = slash == path.npos ? child : FindDescendant(child, path.substr(slash + 1));
            if (found.HasValue()) return found;
        }
    }
    return {};
}

/// The inherited object that a child's name stands for, or an absent value for a new child.
Value FindOverridden(const Dict& parent, int inheritedCount, const Value& name) {
    // A name with a slash must find something, at any depth. A plain name is compared with the
    // inherited children only, so two new siblings of the same name stay two objects.
    if (name.IsString() && name.AsString().find('/') != std::string::npos) {
        const Value found = FindDescendant(parent, name.AsString());
        if (!found.HasValue()) throw ContentError(name, fmt::format("there is no {} to override", name));
        return found;
    }
    for (int index = 0; index < inheritedCount && name.HasValue(); ++index) {
        if (parent["children"][index]["name"] == name) return parent["children"][index];
    }
    return {};
}

void SortByOrder(const List& siblings) {
    std::vector<Value> sorted(siblings.begin(), siblings.end());
    for (const Value& sibling : sorted) {
        const Value& order = sibling["order"];
        if (order.HasValue() && !order.IsNumber()) throw ContentError(order, "expected a number for order");
    }
    // Stable, so siblings of equal order keep their places, inherited ones before added ones.
    std::ranges::stable_sort(sorted, {},
                             [](const Value& sibling) { return sibling.AsDict().GetDouble("order"); });
    siblings.Clear();
    for (const Value& sibling : sorted) siblings.Add(sibling);
}

}  // namespace

Value Expander::ExpandFile(const std::string& address, const Value& where) {
    Arguments none;
    return Instantiate(address, where, none);
}

Value Expander::Instantiate(const std::string& address, const Value& where, Arguments& arguments) {
    ContentFile* file = files.Find(address);
    if (!file || file->Ending != ".yaml")
        throw ContentError(where, fmt::format("there is no file {}.yaml", address));
    // This is the chain being expanded, not every file seen, so using one template twice side by
    // side is fine.
    if (std::ranges::count(openFiles, address)) throw ContentError(where, address + " uses itself");
    const Value& source = files.Parse(*file);

    Dict body;
    // A shallow copy, so that removing `params` leaves the parsed source as it was.
    body.SetAll(ExpectDict(source, "an object or a definition"));
    Dict parameters;
    if (body.Contains("params"))
        parameters.SetAll(ExpectDict(body["params"], "parameters with their defaults"));
    body.Remove("params");
    for (const std::string& name : parameters.Keys()) {
        if (arguments.given.Contains(name)) parameters.Set(name, arguments.given[name]);
        arguments.accepted.push_back(name);
    }

    Dict expanded;
    openFiles.push_back(address);
    Apply(expanded, Substitute(At(body, source), parameters));
    openFiles.pop_back();
    // A name that came from a template gives way to the file's own: without a `name` key,
    // "ui/Shop" is named "Shop".
    if (!body.Contains("name")) expanded.Set("name", At(address.substr(address.rfind('/') + 1), source));
    return At(expanded, source);
}

void Expander::Apply(const Dict& target, const Value& object) {
    const Dict keys = ExpectDict(object, "an object");
    ApplyUses(target, keys);
    for (const auto& [key, value] : keys) {
        if (key == "children") {
            if (value.HasValue() && !value.IsList()) throw ContentError(value, "expected a list of children");
            ApplyChildren(target, OneOrMany(value));
        } else if (key != "use" && key != "style" && key != "with") {
            MergeKey(target, key, value);
        }
    }
}

void Expander::ApplyUses(const Dict& target, const Dict& object) {
    Arguments arguments;
    if (object["with"].HasValue()) arguments.given = ExpectDict(object["with"], "values for parameters");
    const auto mixIn = [&](const std::string& address, const Value& where) {
        const Value used = Instantiate(address, where, arguments);
        if (target.Contains("name")) used.AsDict().Remove("name");
        if (target.IsEmpty()) return target.SetAll(used.AsDict());
        Apply(target, used);
    };
    for (const Value& address : OneOrMany(object["use"])) mixIn(address.ToString(), address);
    for (const Value& style : OneOrMany(object["style"]))
        mixIn(std::string(kStyleFolder) + style.ToString(), style);

    // Checked once all templates are in, since a value need only suit one of them. Templates
    // nested inside those get Arguments of their own, so a value reaches them only when passed on
    // by their `with`.
    for (const auto& [name, value] : arguments.given) {
        if (std::ranges::count(arguments.accepted, name)) continue;
        throw ContentError(value, fmt::format("no template used here has the parameter \"{}\"", name));
    }
}

void Expander::ApplyChildren(const Dict& target, const List& children) {
    const List siblings = target.EnsureList("children");
    const int inheritedCount = siblings.Count();
    for (const Value& child : children) {
        const Dict keys = ExpectDict(child, "an object");
        if (keys.Contains("each")) {
            AppendFolder(siblings, keys["each"]);
        } else if (const Value inherited = FindOverridden(target, inheritedCount, keys["name"]);
                   inherited.HasValue()) {
            // The name only served to find the object. `keys` shares its dict with `child`, so
            // Apply no longer sees it; left in, a path such as "a/b" would become the object's
            // name.
            keys.Remove("name");
            Apply(inherited.AsDict(), child);
        } else {
            Dict added;
            Apply(added, child);
            siblings.Add(At(added, child));
        }
    }
    SortByOrder(siblings);
}

void Expander::AppendFolder(const List& siblings, const Value& folder) {
    const std::string prefix = folder.ToString() + '/';
    for (const std::string& address : files.AddressesUnder(prefix)) {
        // Files in subfolders are left out. A folder that holds the file being expanded fails, as
        // that file would use itself.
        if (address.find('/', prefix.size()) == std::string::npos) siblings.Add(ExpandFile(address, folder));
    }
}

}  // namespace vm
