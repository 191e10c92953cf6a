/*
 * Cuts text into owned copies: fields between delimiters, or the part of a path after its last
 * slash or backslash.
 */
#include "game/app/krkrz/base/KAGSplitString.h"

namespace mirel::app::krkrz {

std::vector<std::string> splitString(std::string_view text, char delimiter, bool keepEmpty)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    // With `keepEmpty`, "a,,b" gives "a", "" and "b", but "a," gives only "a", since `start` then
    // equals the size.
    while (start < text.size()) {
        std::size_t end = text.find(delimiter, start);
        if (end == std::string_view::npos) end = text.size();
        if (end > start || keepEmpty) fields.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return fields;
}

std::string getFileNameFromPath(std::string_view path)
{
    const std::size_t separator = path.find_last_of("\\/");
    return std::string(separator == std::string_view::npos ? path : path.substr(separator + 1));
}

} // namespace mirel::app::krkrz
