// The achievements module's texts over arbitrary bytes: the cache text read
// into a cache that is written and read again unchanged, and the store id
// registration of both sections from the same bytes as a configuration text.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "../hiscore/src/HiScoreConfigText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    hiscore::detail::Cache cache;
    hiscore::detail::readCacheText(text, cache);
    const std::string written = hiscore::detail::writeCacheText(cache);
    hiscore::detail::Cache again;
    hiscore::detail::readCacheText(written, again);
    // Names the format cannot carry (separators, line breaks) may not come
    // back; what does must carry the same value and mark.
    for (const auto& [name, entry] : again) {
        const auto found = cache.find(name);
        if (found != cache.end() && (found->second.value != entry.value || found->second.failed != entry.failed)) {
            std::abort();
        }
    }

    hiscore::detail::StoreIds ids;
    const auto accept = [](const char* id) { return std::string_view(id).find('_') != std::string_view::npos; };
    hiscore::detail::registerStoreIds(text, "achievement", accept, ids);
    hiscore::detail::registerStoreIds(text, "leaderboard", accept, ids);
    for (const auto& [label, id] : ids) {
        if (!accept(id.c_str())) std::abort();
    }
    return 0;
}
