#pragma once
// The "affine" text of the move tag: a row of "(x,y,deg,mag,opacity,cx,cy)"
// groups, each a key frame of an affine move.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace mirel::app::krkrz {

// One key frame of an affine move.
struct AffineKey {
    float x = 0.0f;
    float y = 0.0f;
    float angle = 0.0f; // degrees
    float scale = 1.0f;
    std::int32_t opacity = 255;
    float pivotx = 0.0f; // image pixels
    float pivoty = 0.0f;
};

// The most characters one group may hold between its brackets.
inline constexpr std::size_t kMaxAffineGroup = 1023;

// Appends one key per group of `text` to `keys`, which holds the start key.
// Fields are separated by ","; an empty or missing field keeps the value of
// the key before (the first group continues from the start key); x, y,
// opacity, cx and cy are read as integers, deg and mag as reals; cy only
// when the group has all seven fields. A group longer than kMaxAffineGroup,
// and an unclosed last group, are skipped with a warning. Nothing is
// appended when `keys` is empty.
void appendAffinePoints(std::string_view text, std::vector<AffineKey>& keys);

} // namespace mirel::app::krkrz
