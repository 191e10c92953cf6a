/*
 * Checks layout names and path lengths before they are used to form file paths. A name is
 * normalised first and then tested component by component, and the length test is meant for the
 * finished path.
 */
#include "LayoutPaths.h"

#include <algorithm>

#include "../gut/GutDocument.h"

namespace tvn::gui {

std::optional<std::string> rootedLayoutName(std::string_view name)
{
    if (name.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    std::string rooted(name);
    // Runs before the tests below, so a leading backslash also counts as absolute and a backslash
    // also separates components.
    std::replace(rooted.begin(), rooted.end(), '\\', '/');
    if (!rooted.empty() && rooted.front() == '/') {
        return std::nullopt;
    }
    // Compares whole components: "a\..\b" becomes "a/../b" and is refused at its second component,
    // while "a..b" passes. The last component ends at the string's size, and an empty name comes
    // back empty, not refused.
    std::size_t start = 0;
    while (start <= rooted.size()) {
        const std::size_t end = std::min(rooted.find('/', start), rooted.size());
        if (std::string_view(rooted).substr(start, end - start) == "..") {
            return std::nullopt;
        }
        start = end + 1;
    }
    return rooted;
}

bool fitsPathBuffer(const std::string& path)
{
    return path.size() < GutDocument::kPathBufferSize;
}

} // namespace tvn::gui
