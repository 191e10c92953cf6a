/*
 * Cuts a text at a delimiter in one pass, copying each kept piece.
 */
#include "game/app/krkrz/KAGSplitString.h"

namespace mirel::app::krkrz {

std::vector<std::string> splitString(std::string_view text, char delimiter, bool keepEmpty)
{
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(delimiter, start);
        if (end == std::string_view::npos) end = text.size();
        if (end > start || keepEmpty) pieces.emplace_back(text.substr(start, end - start));
        // After the last piece this exceeds the size and ends the loop, so "a," gives just "a".
        start = end + 1;
    }
    return pieces;
}

} // namespace mirel::app::krkrz
