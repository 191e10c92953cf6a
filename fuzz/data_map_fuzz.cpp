// Reading a data-map text from arbitrary bytes, then writing and reading the
// result back: every value must come back with its zero padding.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "purchase/DataMap.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    purchase::DataMap map;
    purchase::readDataMap(map, text);
    for (const auto& [name, value] : map) {
        // Every value read ends in at least one zero byte and has 3k + 1 bytes.
        if (value.empty() || value.back() != 0 || value.size() % 3 != 1) std::abort();
        if (name.find('\n') != std::string::npos) std::abort();
    }

    std::string written;
    purchase::writeDataMap(map, written);
    purchase::DataMap again;
    purchase::readDataMap(again, written);
    for (const auto& [name, value] : map) {
        const auto found = again.find(name);
        if (found == again.end()) std::abort();
        const auto& back = found->second;
        if (back.size() < value.size() + 1) std::abort();
        if (!std::equal(value.begin(), value.end(), back.begin())) std::abort();
    }
    return 0;
}
