#pragma once

#include "engine/assets/ContentFiles.h"

namespace vm {

/// Works out `use`, `style`, `with`, `params`, `each` and `order` (see docs/content.md), leaving a plain tree
/// of objects and fields. Faults are thrown as ContentError.
class Expander {
public:
    explicit Expander(ContentFiles& files) : files(files) {}

    /// The file with its parameters at their defaults. `where` is blamed for an unknown address.
    Value ExpandFile(const std::string& address, const Value& where);

private:
    /// The parameters given to the templates that one object uses, and those that some template declared.
    struct Arguments {
        Dict given;
        std::vector<std::string> accepted;
    };

    Value Instantiate(const std::string& address, const Value& where, Arguments& arguments);
    /// Merges an authored object, and whatever it uses, over `target`.
    void Apply(const Dict& target, const Value& object);
    void ApplyUses(const Dict& target, const Dict& object);
    void ApplyChildren(const Dict& target, const List& children);
    void AppendFolder(const List& siblings, const Value& folder);

    ContentFiles& files;
    std::vector<std::string> openFiles;
};

}  // namespace vm
