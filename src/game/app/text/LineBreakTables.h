#pragma once
// The character tables of the line-break rules, in the order the rules list
// them (order matters only to readers comparing with that list; lookups are
// linear membership tests over these few dozen entries).
#include <algorithm>
#include <array>
#include <cstddef>

namespace mirel::app::text::linebreak {

// Characters that may not begin a line under "ck" (language 9). U+002C
// stands twice; U+0092 and U+0094 are the C1 code points themselves.
inline constexpr std::array<char16_t, 68> kNoLineStartCk{
    u'\u0025', u'\u0029', u'\u002C', u'\u003A', u'\u003B', u'\u005D', u'\u007D', u'\uFF61', u'\uFF63', u'\uFF9E',
    u'\uFF9F', u'\u3002', u'\uFF0C', u'\u3001', u'\uFF0E', u'\uFF1A', u'\uFF1B', u'\u309B', u'\u309C', u'\u30FD',
    u'\u30FE', u'\u309D', u'\u309E', u'\u3005', u'\u2019', u'\u201D', u'\uFF09', u'\u3015', u'\uFF3D', u'\uFF5D',
    u'\u3009', u'\u300B', u'\u300D', u'\u300F', u'\u3011', u'\u00B0', u'\u2032', u'\u2033', u'\u2103', u'\uFFE0',
    u'\uFF05', u'\u2030', u'\u0092', u'\u0094', u'\u2018', u'\u3003', u'\u3095', u'\u3096', u'\u31F1', u'\u31F2',
    u'\u31F3', u'\u31F4', u'\u31F5', u'\u31F6', u'\u31F7', u'\u31F8', u'\u31F9', u'\u31FA', u'\u31FB', u'\u31FC',
    u'\u31FD', u'\u31FE', u'\u31FF', u'\u0027', u'\u002C', u'\u002D', u'\uFF1F', u'\uFF01'};

// The entries both no-line-start tables share: the "ck" table up to U+31FF.
inline constexpr std::size_t kSharedNoLineStart = 63;
inline constexpr std::array<char16_t, 13> kNoLineStartDefaultTail{u'\u0027', u'\u002C', u'\u002D', u'\u2014', u'\u21AC',
                                                                  u'\u21AD', u'\u21AE', u'\u21AF', u'\u21B0', u'\u21B1',
                                                                  u'\u21B2', u'\u21B3', u'\u21B4'};

// Characters that may not begin a line under every other language.
inline constexpr std::array<char16_t, 76> kNoLineStartDefault = [] {
    std::array<char16_t, 76> table{};
    std::copy_n(kNoLineStartCk.begin(), kSharedNoLineStart, table.begin());
    std::copy(kNoLineStartDefaultTail.begin(), kNoLineStartDefaultTail.end(), table.begin() + kSharedNoLineStart);
    return table;
}();

// Characters that stay with the character before them: "!", ".", "?", the
// half-width and full-width small kana, the prolonged sound mark.
inline constexpr std::array<char16_t, 42> kContinuation{
    u'\u0021', u'\u002E', u'\u003F', u'\uFF64', u'\uFF65', u'\uFF67', u'\uFF68', u'\uFF69', u'\uFF6A',
    u'\uFF6B', u'\uFF6C', u'\uFF6D', u'\uFF6E', u'\uFF6F', u'\uFF70', u'\u30FB', u'\uFF1F', u'\uFF01',
    u'\u30FC', u'\u3041', u'\u3043', u'\u3045', u'\u3047', u'\u3049', u'\u3063', u'\u3083', u'\u3085',
    u'\u3087', u'\u308E', u'\u30A1', u'\u30A3', u'\u30A5', u'\u30A7', u'\u30A9', u'\u30C3', u'\u30E3',
    u'\u30E5', u'\u30E7', u'\u30EE', u'\u30F5', u'\u30F6', u'\u007E'};

// Characters after which no line may end: opening brackets and quotation
// marks, currency signs.
inline constexpr std::array<char16_t, 23> kNoLineEnd{u'\u005C', u'\u0024', u'\u0028', u'\u005B', u'\u008B', u'\uFF62',
                                                     u'\u2018', u'\u201C', u'\uFF08', u'\u3014', u'\uFF3B', u'\uFF5B',
                                                     u'\u300A', u'\u3008', u'\u300C', u'\u300E', u'\u3010', u'\uFFE5',
                                                     u'\uFF04', u'\uFFE1', u'\u0091', u'\u0093', u'\u301D'};

} // namespace mirel::app::text::linebreak
