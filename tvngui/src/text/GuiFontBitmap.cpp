#include "tvn/gui/GuiFontBitmap.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>

namespace tvn::gui {

namespace {

// floor(255 sin(v pi / 510)): slope about 1.57 at 0, flat towards 255.
std::array<std::uint8_t, 256> makeCurve()
{
    std::array<std::uint8_t, 256> table{};
    for (std::size_t v = 0; v < table.size(); ++v) {
        table[v] = static_cast<std::uint8_t>(std::floor(255.0 * std::sin(double(v) * std::numbers::pi / 510.0)));
    }
    return table;
}

} // namespace

const std::array<std::uint8_t, 256>& coverageCurve()
{
    static const std::array<std::uint8_t, 256> table = makeCurve();
    return table;
}

void GuiFontBitmap::normalize()
{
    if (buffer == nullptr || width <= 0 || rows <= 0) {
        return;
    }
    // Rows are `width` bytes apart: the grey bitmaps made here carry no
    // padding, so the pitch equals the width.
    const std::size_t count = std::size_t(width) * std::size_t(rows);
    std::uint8_t* const end = buffer + count;
    const std::uint8_t strongest = *std::max_element(buffer, end);
    if (strongest >= 1 && strongest <= 254) {
        const std::uint8_t lift = std::uint8_t(255 - strongest);
        for (std::uint8_t* p = buffer; p != end; ++p) {
            if (*p != 0) {
                *p = std::uint8_t(*p + lift);
            }
        }
    }
    const std::array<std::uint8_t, 256>& table = coverageCurve();
    for (std::uint8_t* p = buffer; p != end; ++p) {
        *p = table[*p];
    }
}

} // namespace tvn::gui
