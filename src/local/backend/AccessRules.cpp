/*
 * Keeps two separate rule books, one for document collections and one for tree roots. Constructing
 * a DocumentRule or TreeRule adds an entry, and the For methods look one up by name.
 */
#include "local/backend/AccessRules.h"

namespace vm {
namespace {

/// The rules of one database, by name.
class RuleBook {
public:
    void Add(const std::string& name, AccessRule rule) {
        // A second rule for a name throws instead of replacing the first. For a constant at
        // namespace scope that ends the program at startup.
        if (!rules.emplace(name, rule).second) throw Error("There are two access rules for \"{}\"", name);
    }
    AccessRule Find(const std::string& name) const {
        const auto found = rules.find(name);
        // An unknown name yields a rule of null tests, which allows nobody.
        return found == rules.end() ? AccessRule() : found->second;
    }

private:
    std::map<std::string, AccessRule> rules;
};

// Being local to the function, the book is built on first use, so constants in other source files
// can register in whatever order they are initialized.
RuleBook& DocumentRules() {
    static RuleBook rules;
    return rules;
}

RuleBook& TreeRules() {
    static RuleBook rules;
    return rules;
}

}  // namespace

bool AnyPlayer(const AccessRequest&) {
    return true;
}

bool IsOwn(const AccessRequest& request) {
    return request.Id == request.Uid;
}

DocumentRule::DocumentRule(const std::string& collection, AccessTest mayRead, AccessTest mayWrite) {
    DocumentRules().Add(collection, {mayRead, mayWrite});
}

AccessRule DocumentRule::For(const std::string& collection) {
    return DocumentRules().Find(collection);
}

TreeRule::TreeRule(const std::string& root, AccessTest mayRead, AccessTest mayWrite, WriteHook afterWrite) {
    TreeRules().Add(root, {mayRead, mayWrite, afterWrite});
}

AccessRule TreeRule::For(const std::string& root) {
    return TreeRules().Find(root);
}

}  // namespace vm
