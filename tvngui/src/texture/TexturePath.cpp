/*
 * Tests a name for pieces that lead upwards and joins path pieces under a length limit.
 */
#include "TexturePath.h"

namespace tvn::gui {

bool isConfinedName(std::string_view name)
{
    if (name.empty() || name.front() == '/' || name.front() == '\\') {
        return false;
    }
    std::size_t start = 0;
    // Splits at both separators: "a/../b" gives "a", "..", "b" and is refused, while "a..b" is one
    // piece and passes.
    while (start <= name.size()) {
        const std::size_t end = name.find_first_of("/\\", start);
        const std::string_view piece = name.substr(start, end == std::string_view::npos ? end : end - start);
        if (piece == "..") {
            return false;
        }
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
    return true;
}

bool joinTexturePath(std::string& out, std::initializer_list<std::string_view> pieces)
{
    // The pieces must not be views into out, whose contents are dropped here before they are read.
    out.clear();
    for (const std::string_view piece : pieces) {
        if (out.size() + piece.size() > kMaxTexturePath) {
            out.clear();
            return false;
        }
        out.append(piece);
    }
    return true;
}

} // namespace tvn::gui
