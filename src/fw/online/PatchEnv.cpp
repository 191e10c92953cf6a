/*
 * Reads dotted version texts into a fixed number of integers and compares them field by field, so
 * "1.10" ranks above "1.9". Missing fields count as 0, which makes "1.2" equal to "1.2.0".
 */
#include "dravel/fw/online/PatchEnv.h"

#include <limits>

namespace dravel::fw::online::PatchEnv {
namespace {

constexpr std::int32_t kFieldLimit = std::numeric_limits<std::int32_t>::max();

} // namespace

// Characters other than digits and dots are skipped: "1.2b3" reads as 1 and 23.
VersionFields parseVersion(std::string_view text)
{
    VersionFields fields{};
    int field = 0;
    for (const char c : text) {
        if (field >= kVersionFields) {
            break;
        }
        if (c == '.') {
            ++field;
        } else if (c >= '0' && c <= '9') {
            // Version texts come from patch servers: a long digit run must not
            // overflow, so it saturates.
            const std::int32_t digit = c - '0';
            std::int32_t& value = fields[static_cast<std::size_t>(field)];
            // Tested before multiplying: at 214748364 a further 7 still fits, but an 8 lowers the
            // limit to 214748363 and saturates.
            value = value > (kFieldLimit - digit) / 10 ? kFieldLimit : value * 10 + digit;
        }
    }
    return fields;
}

int compareVersion(std::string_view a, std::string_view b)
{
    const VersionFields left = parseVersion(a);
    const VersionFields right = parseVersion(b);
    for (int i = 0; i < kVersionFields; ++i) {
        const auto index = static_cast<std::size_t>(i);
        if (left[index] != right[index]) {
            return left[index] < right[index] ? -1 : 1;
        }
    }
    return 0;
}

} // namespace dravel::fw::online::PatchEnv
