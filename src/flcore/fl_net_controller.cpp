/*
 * Maps libcurl handles to the loaders that own their transfers and keeps texts alive for as long
 * as a handle may point to them. A handle is entered with registerHandle(), looked up with
 * findHandle() and given up with releaseHandle(), which also drops its texts. The tables are
 * shared by the whole process and guarded by two locks; initialize() and finalize() empty them.
 * unescape() stands apart and uses a short-lived handle of its own.
 */
#include "dravel/flcore/fl_net_controller.h"

#include <climits>
#include <cstring>
#include <forward_list>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>

#include "dravel/fw/util/Assert.h"
#include "fw/net/CurlApi.h"

namespace dravel::flcore {
namespace {

// Room for this many transfers before the registry rehashes.
constexpr std::size_t kInitialRegistrySize = 16;

// Each lock guards the table below it. No function here holds both at once, so they need no order
// between them.
struct NetTables {
    std::mutex registryLock;
    std::unordered_map<CURL*, fl_net_controller::LoaderPtr> registry;
    std::mutex textLock;
    // A list's nodes never move, so a kept text keeps its address.
    std::map<CURL*, std::forward_list<std::string>> keptTexts;
};

NetTables& tables()
{
    static NetTables instance;
    return instance;
}

} // namespace

void fl_net_controller::initialize()
{
    fw::net::loadCurlApi();
    NetTables& t = tables();
    {
        std::lock_guard lock(t.registryLock);
        t.registry.clear();
        t.registry.reserve(kInitialRegistrySize);
    }
    std::lock_guard lock(t.textLock);
    t.keptTexts.clear();
}

void fl_net_controller::finalize()
{
    NetTables& t = tables();
    {
        std::lock_guard lock(t.registryLock);
        std::unordered_map<CURL*, LoaderPtr>().swap(t.registry);
    }
    std::lock_guard lock(t.textLock);
    t.keptTexts.clear();
}

void fl_net_controller::registerHandle(CURL* handle, LoaderPtr loader)
{
    NetTables& t = tables();
    std::lock_guard lock(t.registryLock);
    auto& map = t.registry;
    CURL* const key = handle;
    DRAVEL_ASSERT(map.find(key) == map.end());
    // emplace does not replace: if the handle were already present, the earlier loader would stay.
    map.emplace(handle, std::move(loader));
}

fl_net_controller::LoaderPtr fl_net_controller::findHandle(CURL* handle)
{
    NetTables& t = tables();
    std::lock_guard lock(t.registryLock);
    const auto& map = t.registry;
    const auto iter = map.find(handle);
    DRAVEL_ASSERT(iter != map.end());
    // Returns a pointer of its own, so the loader outlives the lock even if the handle is
    // unregistered right after. An unknown handle gives an empty pointer.
    return iter != map.end() ? iter->second : LoaderPtr();
}

void fl_net_controller::unregisterHandle(CURL* handle)
{
    // Declared before the lock guard and so destroyed after it, once the lock is free.
    LoaderPtr released;
    NetTables& t = tables();
    std::lock_guard lock(t.registryLock);
    auto& map = t.registry;
    const auto iter = map.find(handle);
    DRAVEL_ASSERT(iter != map.end());
    if (iter == map.end()) return;
    // The loader's last reference may go here; its destructor must not run
    // under the registry lock it might take itself.
    released = std::move(iter->second);
    map.erase(iter);
}

// Some libcurl options store the pointer and not a copy, so the text must outlast the call that
// sets it. The address returned stays good until releaseHandle() for the same handle, or until the
// tables are emptied.
const char* fl_net_controller::keepText(CURL* handle, std::string_view text)
{
    NetTables& t = tables();
    std::lock_guard lock(t.textLock);
    std::forward_list<std::string>& texts = t.keptTexts[handle];
    texts.emplace_front(text);
    return texts.front().c_str();
}

void fl_net_controller::releaseHandle(CURL* handle)
{
    const fw::net::CurlApi& api = fw::net::curlApi();
    // Cleaned up first, while the loader is still registered and the texts it may point to still
    // exist.
    if (api.easyCleanup != nullptr) api.easyCleanup(handle);
    unregisterHandle(handle);
    NetTables& t = tables();
    std::lock_guard lock(t.textLock);
    t.keptTexts.erase(handle);
}

fl::FLString fl_net_controller::unescape(const fl::FLString& text)
{
    const fw::net::CurlApi& api = fw::net::curlApi();
    CURL* handle = api.easyInit != nullptr ? api.easyInit() : nullptr;
    DRAVEL_ASSERT(handle);
    fl::FLString result;
    const std::string& bytes = text.text();
    // Only the part before the first zero byte is decoded.
    const std::size_t length = ::strnlen(bytes.c_str(), bytes.size());
    // libcurl takes an int length; a longer text is not decoded rather than
    // decoded in part.
    if (api.easyUnescape != nullptr && length <= static_cast<std::size_t>(INT_MAX)) {
        int decodedLength = 0;
        char* decoded = api.easyUnescape(handle, bytes.c_str(), static_cast<int>(length), &decodedLength);
        if (decoded != nullptr) {
            // The result is also cut at a decoded zero byte: "a%00b" gives "a".
            result = fl::FLString(std::string(decoded, ::strnlen(decoded, static_cast<std::size_t>(decodedLength))));
            // libcurl allocated this buffer, so it must go back through libcurl's own free.
            api.free(decoded);
        }
    }
    if (handle != nullptr) api.easyCleanup(handle);
    return result;
}

} // namespace dravel::flcore
