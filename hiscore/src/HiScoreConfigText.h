#pragma once
// The module's reading and writing of its two texts in the key:value
// configuration format (one reader, the server-client library's): the store
// id registration from the configuration text and the cache text.
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace hiscore::detail {

// Texts above this are logged and read as empty (the reader's pool is no
// larger).
inline constexpr std::size_t kMaxTextBytes = 1 << 20;

struct CacheEntry {
    std::string name;
    int value = 0;
    // Non-zero when the last store operation for the name failed.
    int failed = 0;
};
using Cache = std::map<std::string, CacheEntry>;
using StoreIds = std::map<std::string, std::string>;

// For every entry of `section`, logs "found <key>", then registers the first
// value `accept` takes in the reader's value order ("register <value>"); an
// existing key is kept.
void registerStoreIds(std::string_view text, const char* section, const std::function<bool(const char*)>& accept,
                      StoreIds& ids);

// "hiscoresave {\n", "\t%s:%d%s\n" per entry in name order ("E" when
// failed), "}\n".
std::string writeCacheText(const Cache& cache);
// Adds the entries of the text's "hiscoresave" section that `cache` does not
// hold: the value from its leading digits, failed when it contains "E". An
// unusable text adds nothing.
void readCacheText(std::string_view text, Cache& cache);

} // namespace hiscore::detail
