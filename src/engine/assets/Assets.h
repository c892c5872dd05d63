// All content goes through one catalogue.
// - An address is a content file's path without its ending, such as "ui/kit/Button". It is only ever a key:
// text
//   from outside that is no key is a failed load, and never reaches the file system.
// - An asset is built at its first use and stays. It is not process state, so the stand-ins share it with the
//   client across a restart: keep run-time state out of definitions.
// - A load completes on a later frame, never inside the call.
#pragma once

#include <filesystem>

#include "core/Authored.h"
#include "core/Log.h"
#include "core/Task.h"
#include "engine/assets/Definition.h"

namespace vm {

/// A load of an address that is unknown, or that holds another kind of asset.
class InvalidHandleException : public Error {
public:
    explicit InvalidHandleException(const std::string& key)
        : Error("Invalid asset handle for key [{}]", key) {}
};

namespace detail {

/// Counts as one open handle for as long as it exists.
struct AssetLease {
    AssetLease();
    AssetLease(const AssetLease&) = delete;
    ~AssetLease();
};

/// Counts as one load under way for as long as it exists.
struct LoadUnderWay {
    LoadUnderWay();
    LoadUnderWay(const LoadUnderWay&) = delete;
    ~LoadUnderWay();
};

Object* FindAsset(std::string_view address, bool (*fits)(Object&));

}  // namespace detail

/// A loaded asset, or none. Copies share one count, which is released when the last is disposed or dropped.
template <class T>
class AssetHandle {
public:
    AssetHandle() = default;
    explicit AssetHandle(Ref<T> asset) : asset(std::move(asset)), lease(New<detail::AssetLease>()) {}

    explicit operator bool() const { return static_cast<bool>(asset); }
    const Ref<T>& Asset() const { return asset; }
    T* operator->() const { return asset.operator->(); }

private:
    Ref<T> asset;
    Ptr<detail::AssetLease> lease;
};

namespace Assets {

/// Adds every file under the folder. Throws if there is no such folder.
void Mount(const std::filesystem::path& folder);
/// The folder "content" beside the running program.
std::filesystem::path ShippedFolder();
/// Adds or replaces one YAML file from memory.
void Add(const std::string& address, std::string yaml);
/// Forgets every file and asset.
void Unmount();

bool Contains(std::string_view address);
/// Sorted, subfolders included.
std::vector<std::string> AddressesUnder(std::string_view folder);
int OpenHandleCount();
/// The loads that have been asked for and have not completed yet.
int LoadsUnderWay();

/// The asset at once: a definition, a template, or a component on a template's root. None if it is not a T.
template <class T>
Ref<T> Find(std::string_view address) {
    return dynamic_cast<T*>(detail::FindAsset(address, &Authored::Fits<T>));
}

/// As Find, but throws InvalidHandleException.
template <class T>
Ref<T> Get(std::string_view address) {
    Ref<T> asset = Find<T>(address);
    if (!asset) throw InvalidHandleException(std::string(address));
    return asset;
}

/// Every T under a folder, in order of address.
template <class T>
std::vector<Ref<T>> FindAll(std::string_view folder) {
    std::vector<Ref<T>> found;
    for (const std::string& address : AddressesUnder(folder)) {
        if (Ref<T> asset = Find<T>(address)) found.push_back(std::move(asset));
    }
    return found;
}

/// Fails with InvalidHandleException.
template <class T>
Task<AssetHandle<T>> LoadAsync(std::string address) {
    const detail::LoadUnderWay underWay;
    co_await NextFrame();
    co_return AssetHandle<T>(Get<T>(address));
}

/// Makes the definition for a file that is not YAML, from its bytes.
using Importer = Ptr<Definition> (*)(std::string bytes);
/// `const bool kRegistered = Assets::RegisterImporter(".svg", &ImportPicture);`
bool RegisterImporter(const std::string& ending, Importer importer);

}  // namespace Assets

/// An authored address whose asset is loaded when it is needed. May be empty.
template <class T>
class AssetReference {
public:
    AssetReference() = default;
    explicit AssetReference(std::string address) : address(std::move(address)) {}

    const std::string& RuntimeKey() const { return address; }
    bool IsNullOrInvalid() const { return address.empty(); }
    /// The asset without a load, for rules and stand-ins that cannot wait. None when empty or unknown.
    Ref<T> Peek() const { return Assets::Find<T>(address); }

    /// An empty reference gives an empty handle at once; a bad address fails.
    Task<AssetHandle<T>> LoadAndCastHandleAsync() const {
        return IsNullOrInvalid() ? Task<AssetHandle<T>>::FromResult() : Assets::LoadAsync<T>(address);
    }
    /// Never fails: a failed load is logged and gives an empty handle.
    Task<AssetHandle<T>> LoadOrDefaultAsync() const { return OrDefault(LoadAndCastHandleAsync()); }

    void Read(const Value& authored, Reader& reader) {
        address = authored.HasValue() ? reader.ResolveLater(authored, typeid(T), &Authored::Fits<T>) : "";
    }
    auto operator<=>(const AssetReference&) const = default;

private:
    static Task<AssetHandle<T>> OrDefault(Task<AssetHandle<T>> load) {
        try {
            co_return co_await load;
        } catch (const std::exception& failure) {
            Log::Error("{}", failure.what());
            co_return {};
        }
    }

    std::string address;
};

/// A reference to a template by the component on its root.
template <class T>
using ComponentReference = AssetReference<T>;

/// The handles in the order of the references; fails, once all have ended, if one does.
template <class T>
Task<std::vector<AssetHandle<T>>> LoadHandlesAsync(const std::vector<AssetReference<T>>& references) {
    std::vector<Task<AssetHandle<T>>> loads;
    for (const AssetReference<T>& reference : references) loads.push_back(reference.LoadAndCastHandleAsync());
    return WhenAll(std::move(loads));
}

}  // namespace vm
