/*
 * Sets up and tears down the loader, holds the shared instance and turns resource names into file
 * entries or debug file paths. With developer support on, the constructor fills debugResources_
 * from a folder tree, and findDebugResource and findDebugSound answer from that map. Pack lookups
 * go through fileDatabase_, which has to be built first. Clearing that database takes fileLock_,
 * while the lookups take no lock themselves and leave it to their callers.
 */
#include "game/app/loader/Loader.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "dravel/fw/util/EnginePaths.h"
#include "dravel/fw/util/FileUtil.h"
#include "game/app/loader/LoaderEnvironment.h"
#include "game/app/util/GameLog.h"

namespace mirel::app::loader {
namespace FileUtil = dravel::fw::util::FileUtil;
namespace {

constexpr int kSmallMemoryMegabytes = 2100;
// A quoted debug name keeps at most this many characters; a longer name (in
// bytes, with its terminator) has no override.
constexpr std::size_t kDebugNameMax = 127;
constexpr std::size_t kDebugSoundNameMax = 31;

std::mutex gInstanceLock;
std::shared_ptr<Loader> gInstance;

// The text before the last '.', ignoring a '.' in the first byte.
std::string_view baseBeforeLastDot(std::string_view name)
{
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos || dot == 0 ? name : name.substr(0, dot);
}

class DebugFolderWalker : public dravel::fw::util::IDirWalker {
public:
    explicit DebugFolderWalker(std::string folder) : folder_(std::move(folder)) {}

    bool visit(const std::string& name) override
    {
        // Skipping these keeps the recursion out of the folder itself and its parent; any other
        // name that starts with two dots is skipped as well.
        if (name == "." || name.rfind("..", 0) == 0) {
            return true;
        }
        const std::string path = folder_ + name;
        (FileUtil::isDirectory(path) ? subfolders_ : files_).push_back(path);
        return true;
    }

    void walk()
    {
        FileUtil::enumDirectory(folder_, [this](const std::string& name) { return visit(name); });
    }

    const std::vector<std::string>& subfolders() const { return subfolders_; }
    const std::vector<std::string>& files() const { return files_; }

private:
    std::string folder_;
    std::vector<std::string> subfolders_;
    std::vector<std::string> files_;
};

void collectDebugFiles(const std::string& folder, std::vector<std::string>& files)
{
    DebugFolderWalker walker(folder);
    walker.walk();
    // Files here go in ahead of those in subfolders, and scanDebugResources lets a later path
    // replace an earlier one, so a subfolder's file wins over its parent's with the same base
    // name.
    files.insert(files.end(), walker.files().begin(), walker.files().end());
    for (const std::string& subfolder : walker.subfolders()) {
        collectDebugFiles(subfolder + "/", files);
    }
}

} // namespace

float imageScaleForMemoryText(const std::string& text)
{
    const std::size_t mb = text.find("MB");
    if (mb == std::string::npos || mb == 0) {
        return 1.0f;
    }
    return std::atoi(text.substr(0, mb).c_str()) > kSmallMemoryMegabytes ? 1.0f : 0.5f;
}

// Member order in the class matters: dataPath_ is initialised first because both roots are built
// from it. The pack folder and memory text are read here, so they have to be set before a loader
// is constructed.
Loader::Loader()
    : dataPath_(dravel::fw::util::EnginePaths::dataPath().value_or("")),
      prologueRoot_(dataPath_ + "/root/data/prologue/"),
      resourceRoot_(dataPath_ + "/root/data/tolvan/release/root/resident/"),
      packDirectory_(environment::packFolder()),
      imageScale_(imageScaleForMemoryText(environment::physicalMemoryText()))
{
    if (environment::isDeveloperSupport()) {
        scanDebugResources(dataPath_ + "/debug/resource/");
    }
}

Loader::~Loader()
{
    // quit_ is raised before the post, so the woken worker can see it, and the join precedes the
    // clean-up, so the worker no longer uses the database or lists while they are emptied.
    if (worker_.joinable()) {
        quit_.store(true, std::memory_order_release);
        workSignal_.post();
        worker_.join();
    }
    clearFileDatabase();
    dumpResources();
    std::lock_guard<std::mutex> lock(queueLock_);
    loaded_.clear();
}

void Loader::setInstance(std::shared_ptr<Loader> loader)
{
    std::shared_ptr<Loader> previous;
    {
        std::lock_guard<std::mutex> lock(gInstanceLock);
        previous = std::move(gInstance);
        gInstance = std::move(loader);
    }
    // The previous loader may be destroyed here, outside the slot's lock.
}

std::shared_ptr<Loader> Loader::getInstance()
{
    std::lock_guard<std::mutex> lock(gInstanceLock);
    return gInstance;
}

void Loader::scanDebugResources(const std::string& folder)
{
    std::vector<std::string> files;
    collectDebugFiles(folder, files);
    for (const std::string& path : files) {
        const std::size_t slash = path.rfind('/');
        const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
        const std::size_t dot = path.rfind('.');
        // A dot only counts inside the file name: "/debug/v1.2/icon" has base "icon" and no
        // extension, while "/debug/ui/icon.png" gives "icon" and "png".
        const bool hasExt = dot != std::string::npos && dot >= nameStart;
        const std::string base = path.substr(nameStart, hasExt ? dot - nameStart : std::string::npos);
        const std::string ext = hasExt ? path.substr(dot + 1) : std::string();
        MIREL_LOG_INFO("DETECT DEBUG RESOURCE: %s <%s>", base.c_str(), ext.c_str());
        debugResources_[nameKey(base)] = path;
    }
}

void Loader::buildFileDatabase()
{
    fileDatabase_.build(packDirectory_ + "/pack/");
}

void Loader::clearFileDatabase()
{
    std::lock_guard<std::mutex> lock(fileLock_);
    fileDatabase_.clear();
}

const FileEntry* Loader::lookupEntry(int pack, const std::string& base) const
{
    return fileDatabase_.lookup(pack, base);
}

const FileEntry* Loader::resolveEntry(const std::string& base, const std::string& ext) const
{
    MIREL_LOG_INFO("load <%s> ext <%s>", base.c_str(), ext.c_str());
    if (base.empty() || ext.empty()) {
        MIREL_LOG_ERROR("basename(%s) or extname(%s) is empty", base.c_str(), ext.c_str());
        return nullptr;
    }
    return fileDatabase_.resolve(base, ext);
}

const FileEntry* Loader::resolveResource(const std::string& name, bool logged) const
{
    const std::size_t dot = name.rfind('.');
    const std::string base = dot == std::string::npos ? name : name.substr(0, dot);
    // Without a dot the whole name serves as both parts, so "title" is resolved as base "title"
    // with extension "title".
    const std::string ext = dot == std::string::npos ? name : name.substr(dot + 1);
    // An empty part, as in "icon.", takes the logging path even when `logged` is false, so the
    // error is still reported and null returned.
    if (logged || base.empty() || ext.empty()) {
        return resolveEntry(base, ext);
    }
    return fileDatabase_.resolve(base, ext);
}

bool Loader::findDebugResource(const char* name, std::string& path) const
{
    if (debugResources_.empty() || name == nullptr) {
        return false;
    }
    std::string_view text(name);
    // A quoted name ends at the next quote, or at the end of the text without one, and is then cut
    // to the limit; the size test below can thus refuse only unquoted names.
    if (!text.empty() && text.front() == '"') {
        text.remove_prefix(1);
        text = text.substr(0, text.find('"'));
        text = text.substr(0, kDebugNameMax);
    }
    // The text is UTF-8 already, as the keys of the map are.
    if (text.size() > kDebugNameMax) {
        return false;
    }
    const auto found = debugResources_.find(nameKey(baseBeforeLastDot(text)));
    if (found == debugResources_.end()) {
        return false;
    }
    path = found->second;
    return true;
}

const std::string* Loader::findDebugSound(const char* name) const
{
    if (name == nullptr) {
        return nullptr;
    }
    std::string_view text(name);
    // A long sound name is cut, not refused, and before its extension is removed: with 40 bytes
    // and the only dot at index 36, all 31 bytes kept form the base.
    text = text.substr(0, kDebugSoundNameMax);
    const auto found = debugResources_.find(nameKey(baseBeforeLastDot(text)));
    return found != debugResources_.end() ? &found->second : nullptr;
}

} // namespace mirel::app::loader
