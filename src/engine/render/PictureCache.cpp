#include "engine/render/PictureCache.h"

#include <fstream>

#include "core/Log.h"
#include "engine/device/Profile.h"

namespace vm {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFolder = "pictures";
constexpr auto kLongestUnused = std::chrono::days(30);

/// The file holds the pixels alone, as they lie in memory; its name gives the rest.
fs::path PathOf(std::string_view source, int width, int height) {
    return Profile::Folder() / kFolder /
           fmt::format("{:016x}-{}x{}", std::hash<std::string_view>()(source), width, height);
}

std::streamsize ByteCount(const Bitmap& picture) {
    return static_cast<std::streamsize>(picture.Pixels.size() * sizeof(Pixel));
}

}  // namespace

std::optional<Bitmap> PictureCache::Find(std::string_view source, int width, int height) {
    if (!Profile::IsOpen()) return std::nullopt;
    Bitmap picture(width, height);
    const fs::path path = PathOf(source, width, height);
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file || file.tellg() != ByteCount(picture)) return std::nullopt;
    file.seekg(0);
    if (!file.read(reinterpret_cast<char*>(picture.Pixels.data()), ByteCount(picture))) return std::nullopt;
    // A file's time is when it was last used, which Prune goes by.
    std::error_code failure;
    fs::last_write_time(path, fs::file_time_type::clock::now(), failure);
    return picture;
}

void PictureCache::Keep(std::string_view source, const Bitmap& picture) {
    if (!Profile::IsOpen()) return;
    const fs::path path = PathOf(source, picture.Width, picture.Height);
    // Written beside and then renamed, so that a reader never finds half a picture.
    const fs::path draft = fs::path(path).concat(".new");
    std::error_code failure;
    fs::create_directories(path.parent_path(), failure);
    std::ofstream file(draft, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(picture.Pixels.data()), ByteCount(picture));
    file.close();
    if (file) fs::rename(draft, path, failure);
    if (!file || failure) {
        Log::Warning("Cannot keep a drawn picture in {}: {}", path.string(),
                     failure ? failure.message() : "the file cannot be written");
        fs::remove(draft, failure);
    }
}

void PictureCache::Prune() {
    if (!Profile::IsOpen()) return;
    const fs::file_time_type oldest = fs::file_time_type::clock::now() - kLongestUnused;
    std::error_code failure;
    int count = 0;
    // A file that cannot be read or removed ends it: this is only a cache.
    for (fs::directory_iterator entry(Profile::Folder() / kFolder, failure);
         !failure && entry != fs::directory_iterator(); entry.increment(failure)) {
        if (entry->last_write_time(failure) < oldest && !failure) count += fs::remove(entry->path(), failure);
    }
    if (count > 0) Log::Info("Removed {} drawn pictures that went unused for a month", count);
}

}  // namespace vm
