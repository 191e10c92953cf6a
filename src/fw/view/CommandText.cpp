#include "CommandText.h"

namespace dravel::fw::view {
namespace {

// The blanks of `\s` in the C locale.
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

} // namespace

std::vector<std::string_view> splitCommandText(std::string_view text, char separator)
{
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    bool separated = false;
    for (;;) {
        const std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            if (!separated || start < text.size()) {
                pieces.push_back(text.substr(start));
            }
            return pieces;
        }
        // The blanks before a separator belong to it; those after the
        // previous separator were skipped already.
        std::size_t end = at;
        while (end > start && isBlank(text[end - 1])) {
            --end;
        }
        pieces.push_back(text.substr(start, end - start));
        start = at + 1;
        while (start < text.size() && isBlank(text[start])) {
            ++start;
        }
        separated = true;
    }
}

} // namespace dravel::fw::view
