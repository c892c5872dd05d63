// What the client holds, so that a script can show that playing on does not pile anything up.
#include <fstream>

#include <unistd.h>

#include "apps/vaultmarch-drive/Driver.h"
#include "core/Census.h"
#include "engine/assets/Assets.h"
#include "engine/render/gl/Objects.h"
#include "engine/scene/Scenes.h"
#include "game/foundation/GameOperationsDirector.h"

namespace vm {
namespace {

namespace fs = std::filesystem;

struct Count {
    std::string_view Name;
    long Value;
};

long ResidentMegabytes() {
    long pages = 0;
    long resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE) / (1024L * 1024);
}

long OpenFiles() {
    return std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator());
}

void CountUnder(const GameObject& object, long& objects, long& components) {
    ++objects;
    components += std::ssize(object.Components());
    for (const Ptr<GameObject>& child : object.ChildList()) CountUnder(*child, objects, components);
}

/// Waiting in a pool or spawned from one: what lies under the director's spawn roots.
long Pooled() {
    const Ref<GameOperationsDirector>& director = GameOperationsDirector::inst;
    if (!director) return 0;
    long objects = 0;
    long components = 0;
    std::vector<Ref<GameObject>> roots = director->LayeredSpawnedObjectRoots;
    roots.push_back(director->SpawnedObjectRoot);
    for (const Ref<GameObject>& root : roots) {
        if (root) CountUnder(*root, objects, components);
    }
    return objects - std::ssize(roots);
}

std::vector<Count> TakeCounts() {
    long objects = 0;
    long components = 0;
    for (const Ref<GameObject>& root : Scenes::Roots()) CountUnder(*root, objects, components);
    return {
        {"rss_mb", ResidentMegabytes()},
        {"files", OpenFiles()},
        {"handles", Assets::OpenHandleCount()},
        {"catalogued", CataloguedObjectCount()},
        {"objects", LiveObjectCount() - CataloguedObjectCount()},
        {"scene_objects", objects},
        {"components", components},
        {"pooled", Pooled()},
        {"gl", gl::Owner::liveCount},
    };
}

/// Of the first `counts` of the run.
std::optional<std::vector<Count>> firstCounts;

/// Memory is left out of the comparison, since the allocator keeps what it was given and the sanitizers hold
/// freed memory back for a while; and so is the catalogue, which grows as content is first used.
std::vector<std::string> GrownSinceFirst(const std::vector<Count>& counts) {
    std::vector<std::string> grown;
    for (size_t index = 0; index < counts.size(); ++index) {
        const Count& first = firstCounts->at(index);
        const bool isCompared = first.Name != "rss_mb" && first.Name != "catalogued";
        if (isCompared && counts[index].Value > first.Value) {
            grown.push_back(fmt::format("{} from {} to {}", first.Name, first.Value, counts[index].Value));
        }
    }
    return grown;
}

void Counts(Driver& driver, Arguments& arguments) {
    const bool mustBeFlat = arguments.TakeKeyword("flat");
    driver.Step();
    const std::vector<Count> counts = TakeCounts();
    std::string line;
    for (const Count& count : counts) line += fmt::format(" {} {}", count.Name, count.Value);
    fmt::print("counts:{}\n", line);

    if (!firstCounts) firstCounts = counts;
    if (!mustBeFlat) return;
    const std::vector<std::string> grown = GrownSinceFirst(counts);
    if (!grown.empty())
        throw Error("grown since the first counts: {}", fmt::format("{}", fmt::join(grown, ", ")));
}

const bool kRegistered = RegisterCommands({{"counts", &Counts}});

}  // namespace
}  // namespace vm
