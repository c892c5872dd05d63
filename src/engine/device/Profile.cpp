/*
 * Keeps one player's named files in a locked folder, or in a map in memory while no folder is
 * open. The held lock doubles as the open flag: IsOpen looks at nothing else, and ReadFile,
 * WriteFile and SetAside each ask it which store to use. What was written to memory is not carried
 * over when a folder is opened.
 */
#include "engine/device/Profile.h"

#include <cstring>
#include <fstream>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "core/ProcessState.h"

namespace vm {
namespace {

namespace fs = std::filesystem;

/// An open file that only its owner can read.
class PrivateFile {
public:
    PrivateFile(fs::path path, int flags)
        : path(std::move(path)), descriptor(open(this->path.c_str(), flags | O_CREAT | O_CLOEXEC, 0600)) {
        if (descriptor < 0) Fail();
    }
    PrivateFile(const PrivateFile&) = delete;
    ~PrivateFile() { close(descriptor); }

    /// The lock goes with the file, also when the process is killed.
    bool TryLock() const { return flock(descriptor, LOCK_EX | LOCK_NB) == 0; }

    void WriteToDisk(std::string_view bytes) const {
        while (!bytes.empty()) {
            const ssize_t written = write(descriptor, bytes.data(), bytes.size());
            // A call that a signal interrupts reports EINTR and has written nothing, so the loop
            // tries the same bytes again.
            if (written < 0 && errno != EINTR) Fail();
            if (written > 0) bytes.remove_prefix(written);
        }
        if (fsync(descriptor) != 0) Fail();
    }

private:
    [[noreturn]] void Fail() const {
        throw Error("Cannot write {}: {}", path.string(), std::strerror(errno));
    }

    // Declared before the descriptor because members are initialised in this order and open()
    // reads the stored path.
    fs::path path;
    int descriptor;
};

fs::path openFolder;
std::unique_ptr<PrivateFile> lock;
ProcessState<std::map<std::string, std::string>> filesInMemory;

}  // namespace

fs::path Profile::DefaultFolder() {
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) return fs::path(data) / "vaultmarch";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local/share/vaultmarch";
    throw Error("There is no home folder to keep the profile in. Name a folder with --profile.");
}

void Profile::Open(const fs::path& folder) {
    // flock treats two openings of one file as rivals even within a process, so reopening the same
    // folder would fail while the old lock is held. If Open throws, no profile is open.
    Close();
    std::error_code failure;
    // An existing folder keeps its permissions, since create_directories gives true only for a new
    // one.
    if (fs::create_directories(folder, failure)) fs::permissions(folder, fs::perms::owner_all, failure);
    if (failure) throw Error("Cannot make the profile folder {}: {}", folder.string(), failure.message());

    auto file = std::make_unique<PrivateFile>(folder / "lock", O_RDWR);
    if (!file->TryLock()) {
        throw Error(
            "The profile {} is in use by another Vaultmarch. Close that one, or name another folder "
            "with --profile.",
            folder.string());
    }
    lock = std::move(file);
    openFolder = fs::absolute(folder);
}

void Profile::Close() {
    lock.reset();
}

bool Profile::IsOpen() {
    return lock != nullptr;
}

const fs::path& Profile::Folder() {
    if (!IsOpen()) throw Error("No profile is open");
    return openFolder;
}

std::optional<std::string> Profile::ReadFile(const std::string& name) {
    if (!IsOpen()) {
        const auto found = filesInMemory->find(name);
        return found == filesInMemory->end() ? std::nullopt : std::optional(found->second);
    }
    const fs::path path = openFolder / name;
    if (!fs::exists(path)) return std::nullopt;
    std::ifstream file(path, std::ios::binary);
    if (!file) throw Error("Cannot read {}", path.string());
    return std::string(std::istreambuf_iterator<char>(file), {});
}

void Profile::WriteFile(const std::string& name, std::string_view bytes) {
    if (!IsOpen()) {
        (*filesInMemory)[name] = bytes;
        return;
    }
    const fs::path draft = openFolder / (name + ".new");
    fs::create_directories(draft.parent_path());
    // The temporary is synced and closed by the end of this statement, before the rename puts the
    // draft in the old file's place. O_TRUNC empties a draft that an interrupted write left
    // behind.
    PrivateFile(draft, O_WRONLY | O_TRUNC).WriteToDisk(bytes);
    fs::rename(draft, openFolder / name);
}

std::string Profile::SetAside(const std::string& name) {
    const auto isTaken = [](const std::string& other) {
        return IsOpen() ? fs::exists(openFolder / other) : filesInMemory->contains(other);
    };
    std::string aside = name + ".damaged";
    // For the name prefs this tries prefs.damaged, then prefs.damaged2, then prefs.damaged3.
    // Renaming onto a taken name would replace the earlier damaged file.
    for (int number = 2; isTaken(aside); ++number) aside = fmt::format("{}.damaged{}", name, number);

    if (IsOpen()) {
        fs::rename(openFolder / name, openFolder / aside);
    } else {
        (*filesInMemory)[aside] = filesInMemory->at(name);
        filesInMemory->erase(name);
    }
    return aside;
}

}  // namespace vm
