#include "tvn/gui/GuiFontBitmap.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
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
    std::uint8_t strongest = 0;
    for (const std::uint8_t* p = buffer; p != end; ++p) {
        strongest = std::max(strongest, *p);
    }
    // A faint glyph is lifted through the same single pass: its table is the
    // curve read `lift` places on for every non-zero value.
    const std::array<std::uint8_t, 256>& curve = coverageCurve();
    std::array<std::uint8_t, 256> lifted;
    const std::uint8_t* table = curve.data();
    if (strongest >= 1 && strongest <= 254) {
        const std::uint8_t lift = std::uint8_t(255 - strongest);
        lifted[0] = curve[0];
        for (std::size_t v = 1; v < lifted.size(); ++v) {
            lifted[v] = curve[std::uint8_t(v + lift)];
        }
        table = lifted.data();
    }
    // Most of a glyph is empty (0) or solid (255, which only an unlifted
    // glyph holds), and the curve keeps both: whole words of them are skipped.
    constexpr std::size_t kWord = sizeof(std::uint64_t);
    std::uint8_t* p = buffer;
    for (; std::size_t(end - p) >= kWord; p += kWord) {
        std::uint64_t word;
        std::memcpy(&word, p, kWord);
        if (word == 0 || word == ~std::uint64_t{0}) {
            continue;
        }
        // From the word, not the buffer: the table could alias it, which
        // would make every lookup wait for the previous store.
        std::uint64_t mapped = 0;
        for (std::size_t i = 0; i < kWord; ++i) {
            mapped |= std::uint64_t(table[(word >> (8 * i)) & 0xFF]) << (8 * i);
        }
        std::memcpy(p, &mapped, kWord);
    }
    for (; p != end; ++p) {
        *p = table[*p];
    }
}

} // namespace tvn::gui
