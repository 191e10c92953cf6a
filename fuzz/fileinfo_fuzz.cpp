// Parses arbitrary bytes as a loader fileinfo text. Beyond memory errors it
// checks that every entry sits under its own name's key and that no cell
// swallowed a separator or a line feed.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/app/loader/FileDatabase.h"

using namespace mirel::app::loader;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    FileEntryMap entries;
    parseFileInfo(text, 2, entries);
    for (const auto& [key, entry] : entries) {
        if (key != nameKey(entry.name) || entry.pack != 2) {
            std::abort();
        }
        for (const std::string* cell : {&entry.name, &entry.ext, &entry.downloadUnit}) {
            if (cell->find("::") != std::string::npos || cell->find('\n') != std::string::npos) {
                std::abort();
            }
        }
    }
    return 0;
}
