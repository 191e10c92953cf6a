// Which pack answers for a path, and the file API's standard queries.
#include <array>
#include <mutex>

#include "PackRegistry_local.h"

namespace dravel::fw::util {
namespace {

// The path inside the pack when `root` covers `path`: a '/' or the end must
// follow the root, so "/game/data" does not cover "/game/data2/x".
bool innerPathBelow(std::string_view root, std::string_view path, std::string& inner)
{
    // `inner` is written on success alone; a path equal to the root succeeds and leaves it empty.
    if (!path.starts_with(root)) return false;
    std::string_view rest = path.substr(root.size());
    // A root ending in '/' already holds the separator: root "/" and path "/a/b" leave "a/b",
    // which the next test would otherwise turn down.
    const bool rootEndsFolder = !root.empty() && root.back() == '/';
    if (!rootEndsFolder && !rest.empty() && rest.front() != '/') return false;
    if (!rest.empty() && rest.front() == '/') rest.remove_prefix(1);
    inner.clear();
    // Runs of '/' shrink to one, so a rest of "a//b" is stored as "a/b".
    for (const char c : rest)
        if (c != '/' || inner.empty() || inner.back() != '/') inner.push_back(c);
    return true;
}

// A mounted pack needs its own inner path because mount roots differ; the shared-path packs all
// use the one sharedInnerPath.
struct Candidate {
    std::shared_ptr<PackFile> pack;
    std::string innerPath;
};

// What one lookup asks, gathered under the shared lock and asked after it.
struct LookupPlan {
    std::array<Candidate, kPackSlotCount> mounted;
    int mountedCount = 0;
    std::array<std::shared_ptr<PackFile>, kPackSlotCount> shared;
    int sharedCount = 0;
    bool sharedPathCovers = false;
    std::string sharedInnerPath;
};

// Copies the references out under the shared lock so that the queries can run without it. With no
// query the packs are left out and just the shared-path coverage is worked out.
void planLookup(std::string_view path, bool withQuery, LookupPlan& plan)
{
    auto& registry = detail::packRegistry();
    const std::shared_lock<std::shared_mutex> guard(registry.mutex);
    for (int slot = 0; withQuery && slot < registry.used; ++slot) {
        const auto& entry = registry.slots[std::size_t(slot)];
        // Filled in place: mountedCount moves on only after a match, so a slot that misses leaves
        // this place to the next one.
        Candidate& candidate = plan.mounted[std::size_t(plan.mountedCount)];
        if (entry.mountRoot.empty() || !innerPathBelow(entry.mountRoot, path, candidate.innerPath)) continue;
        candidate.pack = entry.pack;
        ++plan.mountedCount;
    }
    for (const std::string& root : registry.sharedPaths) {
        if (!innerPathBelow(root, path, plan.sharedInnerPath)) continue;
        plan.sharedPathCovers = true;
        for (int slot = 0; withQuery && slot < registry.used; ++slot) {
            const auto& entry = registry.slots[std::size_t(slot)];
            if (entry.mountRoot.empty()) plan.shared[std::size_t(plan.sharedCount++)] = entry.pack;
        }
        return; // the first covering shared path decides
    }
}

bool packRegistryEmpty()
{
    auto& registry = detail::packRegistry();
    const std::shared_lock<std::shared_mutex> guard(registry.mutex);
    return registry.used == 0;
}

} // namespace

namespace FileUtil {

// Asks the mounted packs in slot order, then the shared-path packs. An answer of 0 or more ends
// the search; a negative one moves on to the next pack, and its code gives way to kErrorNotFound.
// `innerPath` may be null; otherwise it keeps the last inner path tried, even after a failure.
std::int32_t findInPacks(std::string_view path, const PackQuery& query, std::string* innerPath)
{
    if (packRegistryEmpty()) return PackFile::kErrorNotFound;
    std::string ownInnerPath;
    std::string& inner = innerPath != nullptr ? *innerPath : ownInnerPath;
    const std::string normalised = detail::normalizeLookupPath(path);

    LookupPlan plan;
    planLookup(normalised, bool(query), plan);
    for (int i = 0; i < plan.mountedCount; ++i) {
        Candidate& candidate = plan.mounted[std::size_t(i)];
        inner = candidate.innerPath;
        const std::int32_t answer = query(*candidate.pack, inner);
        if (answer >= 0) return answer;
    }
    if (!plan.sharedPathCovers) return PackFile::kErrorNotFound;
    inner = plan.sharedInnerPath;
    if (!query) return 0;
    for (int i = 0; i < plan.sharedCount; ++i) {
        const std::int32_t answer = query(*plan.shared[std::size_t(i)], inner);
        if (answer >= 0) return answer;
    }
    return PackFile::kErrorNotFound;
}

} // namespace FileUtil

namespace PackQueries {

std::int32_t open(PackFile& pack, std::string_view innerPath)
{
    return pack.isOpen() ? pack.open(innerPath) : pack.openError();
}

std::int32_t exists(PackFile& pack, std::string_view innerPath)
{
    return pack.isOpen() && pack.findEntry(innerPath) >= 0 ? 0 : -1;
}

// An empty file answers 0, which findInPacks still takes as found.
std::int32_t size(PackFile& pack, std::string_view innerPath)
{
    if (!pack.isOpen()) return PackFile::kErrorNotFound;
    const std::int32_t index = pack.findEntry(innerPath);
    return index < 0 ? PackFile::kErrorNotFound : pack.entry(index).contentSize();
}

// The query keeps a reference, so `time` must outlive it. It is written on a hit alone, with the
// time of the pack and not of the entry.
PackQuery modifiedTime(std::int64_t& time)
{
    return [&time](PackFile& pack, std::string_view innerPath) -> std::int32_t {
        if (exists(pack, innerPath) != 0) return -1;
        time = pack.modifiedTime();
        return 0;
    };
}

// Answers -1 even after adding names, so findInPacks goes on to every covering pack and the set
// merges their listings. The caller reads the set, not the return value.
PackQuery listDirectory(std::set<std::string>& names)
{
    return [&names](PackFile& pack, std::string_view innerPath) -> std::int32_t {
        pack.walkDirectory(innerPath, [&names](const std::string& name) {
            names.insert(name);
            return true;
        });
        return -1;
    };
}

} // namespace PackQueries
} // namespace dravel::fw::util
