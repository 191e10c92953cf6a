/*
 * Turns a character code and its repeat count into a substitute glyph, table factors and
 * corrections to the glyph's vertices. The font test and applyShape compare against glyphs as
 * glyphFor returns them, while appendPageText takes the raw code and packs a run into few stored
 * codes. The vertex functions work in place and leave an empty vector alone. Nothing is kept
 * between calls; the tables are constant.
 */
#include "game/app/krkrz/text/KAGSpecialGlyphs.h"

#include <algorithm>
#include <array>

namespace mirel::app::krkrz::SpecialGlyphs {
namespace {

constexpr std::array<float, 25> kDashAdvance = {1.0f,  0.84f, 0.8f,  0.75f, 0.7f,  0.7f,  0.72f, 0.72f, 0.72f,
                                                0.72f, 0.72f, 0.72f, 0.72f, 0.72f, 0.72f, 0.72f, 0.72f, 0.72f,
                                                0.72f, 0.72f, 0.72f, 0.72f, 0.72f, 0.72f, 0.72f};
// Read with the number from index(), as is kSqueeze, so a change to that numbering has to be made
// in both tables.
constexpr std::array<float, 16> kSpacing = {1.0f,  1.0f,  11.5f, 1.0f,  1.25f, 1.25f, 0.72f, 0.72f,
                                            1.35f, 0.72f, 0.72f, 1.35f, 1.35f, 1.35f, 1.35f, 1.35f};
constexpr std::array<float, 16> kSqueeze = {0.16f, 0.16f, 0.02f, 0.16f, 0.09f, 0.1f,  0.16f, 0.16f,
                                            0.14f, 0.16f, 0.16f, 0.17f, 0.17f, 0.17f, 0.18f, 0.18f};
constexpr std::array<float, 25> kDashRightInterlude = {
    0.7f,   0.95f,  1.032f, 1.05f, 1.08f, 1.08f,  1.09f,  1.1f,   1.11f,  1.12f, 1.121f, 1.121f, 1.121f,
    1.121f, 1.125f, 1.125f, 1.13f, 1.13f, 1.135f, 1.138f, 1.138f, 1.138f, 1.14f, 1.14f,  1.14f};
constexpr std::array<float, 25> kDashRight = {0.7f,  1.0f,   1.05f,  1.08f,  1.12f,  1.13f,  1.14f,  1.15f,  1.15f,
                                              1.15f, 1.162f, 1.167f, 1.168f, 1.17f,  1.173f, 1.175f, 1.179f, 1.179f,
                                              1.18f, 1.18f,  1.183f, 1.183f, 1.183f, 1.184f, 1.184f};
constexpr std::array<float, 25> kDashLeft = {1.25f,   1.15f,  1.1f,    1.06f,  1.05f,  1.035f, 1.04f,  1.04f,  1.03f,
                                             1.03f,   1.03f,  1.02f,   1.02f,  1.02f,  1.015f, 1.015f, 1.015f, 1.015f,
                                             1.0145f, 1.014f, 1.0136f, 1.013f, 1.013f, 1.011f, 1.01f};
constexpr std::array<float, 25> kDashRightOther = {0.5f,  0.82f, 0.93f, 0.97f, 1.02f, 1.03f,  1.05f,  1.07f,  1.07f,
                                                   1.07f, 1.07f, 1.07f, 1.09f, 1.09f, 1.09f,  1.095f, 1.095f, 1.1f,
                                                   1.11f, 1.11f, 1.11f, 1.12f, 1.12f, 1.125f, 1.125f};

// k counts from 1, so k = 3 in kDashAdvance reads element 2, 0.8. The range is tested before the
// cast to an unsigned index, which would turn 0 or a negative k into a huge one.
template <std::size_t N>
float lookup(const std::array<float, N>& table, std::int32_t k, float outside)
{
    return k >= 1 && k <= static_cast<std::int32_t>(N) ? table[static_cast<std::size_t>(k - 1)] : outside;
}

// The engine languages whose dashes are scaled on both sides.
bool isCjk(std::int32_t language)
{
    return language == 0 || language == 8 || language == 9;
}

// y grows upwards here: top is the largest y, so height() is not negative.
struct Box {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
    float centreX() const { return (left + right) / 2.0f; }
    float centreY() const { return (top + bottom) / 2.0f; }
    float height() const { return top - bottom; }
};

// The vector must not be empty, because the box starts from the first vertex. Starting from zeros
// would wrongly pull the origin into the box.
Box boundsOf(const std::vector<MeshVertex>& vertices)
{
    Box box{vertices.front().x, vertices.front().x, vertices.front().y, vertices.front().y};
    for (const MeshVertex& vertex : vertices) {
        box.left = std::min(box.left, vertex.x);
        box.right = std::max(box.right, vertex.x);
        box.bottom = std::min(box.bottom, vertex.y);
        box.top = std::max(box.top, vertex.y);
    }
    return box;
}

// Scales x about the box centre, then shifts so the first vertex keeps its x.
void squeezeAboutCentre(std::vector<MeshVertex>& vertices, float amount)
{
    // Both values are taken before the loop overwrites the vertices. A positive amount widens:
    // with x from 0 to 10, the first vertex at 0 and amount 0.16, the factor 1.08 gives -0.4 to
    // 10.4, and the shift of 0.4 makes that 0 to 10.8.
    const float fx = boundsOf(vertices).centreX();
    const float firstX = vertices.front().x;
    for (MeshVertex& vertex : vertices) {
        vertex.x = (vertex.x - fx) * (1.0f + amount / 2.0f) + fx;
    }
    const float shift = firstX - vertices.front().x;
    for (MeshVertex& vertex : vertices) {
        vertex.x += shift;
    }
}

} // namespace

char16_t glyphFor(char16_t code)
{
    switch (code) {
    case 0x2014:
        return kDash;
    case 0x25A0:
        return kBox;
    case 0x266A:
        return kNote;
    default:
        return code;
    }
}

// Expects the result of glyphFor: the raw code U+2014 is not in the set, but kDash is.
bool fromSpecialFont(char16_t glyph)
{
    const auto within = [glyph](char16_t first, char16_t last) { return glyph >= first && glyph <= last; };
    return glyph == kDash || glyph == kBox || glyph == kNote || within(0x20A0, 0x20AA) || within(0x2130, 0x2134) ||
           glyph == 0x2136 || within(0x21B5, 0x21BE) || within(0x21E0, 0x21E2) || glyph == 0x21E4;
}

// U+21BC passes isIndexed but has no case here, so it takes the default 3 and with it a squeeze of
// 0.02.
std::int32_t index(char16_t glyph)
{
    switch (glyph) {
    case 0x21BB:
        return 1;
    case 0x21BD:
        return 5;
    case 0x21BE:
        return 6;
    case 0x20A0:
        return 9;
    case 0x20A1:
        return 12;
    case 0x20A2:
        return 13;
    case 0x20A3:
        return 14;
    case 0x20A4:
        return 15;
    case 0x20A5:
        return 16;
    default:
        return 3;
    }
}

bool isIndexed(char16_t glyph)
{
    return (glyph >= 0x20A0 && glyph <= 0x20A5) || (glyph >= 0x21BB && glyph <= 0x21BE);
}

void appendPageText(char16_t code, std::int32_t n, std::vector<char16_t>& out)
{
    if (code == 0x2014) {
        if (n >= 1 && n <= 9) {
            out.push_back(static_cast<char16_t>(0x21AB + n));
            return;
        }
        // Runs above 9 are split into nines and a remainder: n = 20 gives U+21B4 twice, then
        // U+21AD for the last 2, and n = 18 gives U+21B4 twice with nothing after. Zero or a
        // negative n appends nothing.
        for (std::int32_t full = n / 9; full > 0; --full) {
            out.push_back(0x21B4);
        }
        if (n % 9 > 0) {
            out.push_back(static_cast<char16_t>(0x21AB + n % 9));
        }
        return;
    }
    if (code == 0x25A0) {
        if (n == 1) {
            out.push_back(0x21A0);
        } else if (n >= 2 && n <= 9) {
            // n = 2 gives U+21A4 and n = 9 gives U+21AB.
            out.push_back(static_cast<char16_t>(0x21A2 + n));
        } else if (n == 12) {
            // Twelve is stored as the code for 9 followed by the code for 3. Other counts outside
            // 1 to 9 get the single code for 9, so the count cannot be read back from them.
            out.push_back(0x21AB);
            out.push_back(0x21A5);
        } else {
            out.push_back(0x21AB);
        }
        return;
    }
    out.push_back(code);
}

float dashAdvanceFactor(std::int32_t n)
{
    return lookup(kDashAdvance, n, 1.0f);
}

float spacingFactor(std::int32_t index)
{
    return lookup(kSpacing, index, 1.0f);
}

float squeeze(std::int32_t index)
{
    return lookup(kSqueeze, index, 0.16f);
}

float boxSqueeze(std::int32_t n)
{
    return n == 12 ? 0.1f : 0.16f;
}

float dashRightFactor(std::int32_t n, bool interlude)
{
    return interlude ? lookup(kDashRightInterlude, n, 1.0f) : lookup(kDashRight, n, 1.0f);
}

float dashLeftFactor(std::int32_t n)
{
    return lookup(kDashLeft, n, 1.0f);
}

float dashRightFactorOther(std::int32_t n)
{
    return lookup(kDashRightOther, n, 1.0f);
}

void applyShape(std::vector<MeshVertex>& vertices, char16_t glyph, std::int32_t repeat, std::int32_t textMode,
                std::int32_t language)
{
    if (vertices.empty()) {
        return;
    }
    // The three branches cannot overlap, since kBox and kDash lie outside the indexed ranges. Any
    // other glyph, kNote included, keeps its vertices.
    if (isIndexed(glyph)) {
        squeezeAboutCentre(vertices, squeeze(index(glyph)));
        for (MeshVertex& vertex : vertices) {
            vertex.y += 0.02f;
        }
    } else if (glyph == kBox) {
        squeezeAboutCentre(vertices, boxSqueeze(repeat));
    } else if (glyph == kDash) {
        // The centre is fixed before the loop, as the loop moves the vertices it was measured
        // from.
        const Box box = boundsOf(vertices);
        const float fx = box.centreX();
        const float cy = box.centreY();
        const bool cjk = isCjk(language);
        const float right = cjk ? dashRightFactor(repeat, textMode == 1) : dashRightFactorOther(repeat);
        const float left = cjk ? dashLeftFactor(repeat) : 1.0f;
        for (MeshVertex& vertex : vertices) {
            // The dash is flattened to 56 percent of its height about its own centre, then raised
            // by 0.008.
            vertex.y = (vertex.y - cy) * 0.56f + cy + 0.008f;
            // Each half is scaled by its own factor, so the dash can grow unevenly. For repeat 2,
            // language 0 and a text mode other than 1, x from -0.5 to 0.5 becomes -0.575 to 0.5
            // (left 1.15, right 1.0).
            vertex.x = (vertex.x - fx) * (vertex.x > fx ? right : left) + fx;
        }
    }
}

void applyItalic(std::vector<MeshVertex>& vertices, float italicSlope)
{
    if (vertices.empty()) {
        return;
    }
    // The height comes from the vertices as they are now, so applyShape has to run first if its
    // flattening of the dash is to count here. Moving x leaves the height unchanged.
    const float shear = boundsOf(vertices).height() * italicSlope * 0.95f;
    for (std::size_t i = 0; i < vertices.size(); i += 2) {
        vertices[i].x += shear;
    }
}

void applyShift(std::vector<MeshVertex>& vertices, std::int32_t percent)
{
    if (vertices.empty() || percent == 0) {
        return;
    }
    // The cast comes before the division, as 25 / 100 in integers would be 0. With 25 percent and
    // a height of 0.4 each vertex rises by 0.1, and a negative percent lowers it.
    const float offset = static_cast<float>(percent) / 100.0f * boundsOf(vertices).height();
    for (MeshVertex& vertex : vertices) {
        vertex.y += offset;
    }
}

} // namespace mirel::app::krkrz::SpecialGlyphs
