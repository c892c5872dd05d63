// A definition is loaded before its pictures and templates are used. Every load builds a new loaded object,
// which owns its asset handles and nested loaded objects: dropping its last Ptr releases them all.
//
// An item below is a handle to a loadable definition: an Asset<X>, or a Ptr<X> nested in another definition.
#pragma once

#include <map>

#include "core/Log.h"
#include "core/Task.h"
#include "core/TypeInfo.h"

namespace vm {

/// A definition whose loaded object is a T.
template <class T>
class IRuntimeLoadable {
public:
    virtual ~IRuntimeLoadable() = default;
    virtual Task<Ptr<T>> LoadAsync() const = 0;
};

/// A loaded object was asked for a nested definition that it did not load.
class RuntimeDataNotLoadedException : public Error {
public:
    /// `Loaded` is the kind of loaded object that was expected.
    template <class Loaded>
    static RuntimeDataNotLoadedException For(const Asset<Object>& config, const std::string& name) {
        return {config, name, TypeInfo::NameOf(typeid(Loaded))};
    }

    Asset<Object> Config;
    std::string Name;

private:
    RuntimeDataNotLoadedException(const Asset<Object>& config, const std::string& name,
                                  const std::string& expected);
};

/// The Ptr that an item loads into.
template <class Item>
using LoadResult = decltype(std::declval<const Item&>()->LoadAsync().Result());

/// The loaded objects of definitions of kind X, by identity.
template <class X, class Loaded>
using LoadedLookup = std::map<Asset<X>, Ptr<Loaded>>;

/// None for no item. A load that fails to start is logged and gives none; one that fails later fails the
/// task.
template <class Item>
Task<LoadResult<Item>> LoadOrDefaultAsync(const Item& item) {
    try {
        if (item) return item->LoadAsync();
    } catch (const std::exception& failure) {
        Log::Error("{}", failure.what());
    }
    return Task<LoadResult<Item>>::FromResult();
}

/// Starts all loads together and gives the results in order, none for a missing item. Fails, once all have
/// ended, if one does.
template <class Item>
Task<std::vector<LoadResult<Item>>> LoadAllAsync(const std::vector<Item>& items) {
    std::vector<Task<LoadResult<Item>>> loads;
    for (const Item& item : items) loads.push_back(LoadOrDefaultAsync(item));
    return WhenAll(std::move(loads));
}

/// The same keys with the loaded objects; none under the key of a missing item.
template <class Key, class Item>
Task<std::map<Key, LoadResult<Item>>> LoadValuesAsync(std::map<Key, Item> items) {
    std::vector<Task<LoadResult<Item>>> loads;
    for (const auto& [key, item] : items) {
        loads.push_back(item ? item->LoadAsync() : Task<LoadResult<Item>>::FromResult());
    }
    const std::vector<LoadResult<Item>> loaded = co_await WhenAll(std::move(loads));
    std::map<Key, LoadResult<Item>> values;
    for (const auto& [key, item] : items) values.emplace(key, loaded[values.size()]);
    co_return values;
}

/// Gives a LoadedLookup. Fails for a missing item and for one that is listed twice.
template <template <class> class Handle, class X>
auto LoadAllAsyncAsLookup(std::vector<Handle<X>> items)
    -> Task<std::map<Asset<std::remove_const_t<X>>, LoadResult<Handle<X>>>> {
    std::map<Asset<std::remove_const_t<X>>, Handle<X>> byIdentity;
    for (const Handle<X>& item : items) {
        if (!item) throw Error("A lookup cannot hold a missing {}", TypeInfo::NameOf(typeid(X)));
        if (!byIdentity.emplace(item, item).second) {
            throw Error("The same {} is listed twice", TypeInfo::NameOf(typeid(X)));
        }
    }
    co_return co_await LoadValuesAsync(std::move(byIdentity));
}

/// The same, but missing items and repeats are left out.
template <class X>
auto LoadDistinctAsync(const std::vector<Asset<X>>& items) {
    std::map<Asset<X>, Asset<X>> byIdentity;
    for (const Asset<X>& item : items) {
        if (item) byIdentity.emplace(item, item);
    }
    return LoadValuesAsync(std::move(byIdentity));
}

/// What the lookup holds for a definition. Throws RuntimeDataNotLoadedException when that is nothing.
template <class X, class Loaded>
Ptr<Loaded> GetLoaded(const LoadedLookup<X, Loaded>& lookup, const std::type_identity_t<Asset<X>>& config) {
    if (const auto found = lookup.find(config); found != lookup.end()) return found->second;
    throw RuntimeDataNotLoadedException::For<Loaded>(config, config ? config->Name() : "");
}

}  // namespace vm
