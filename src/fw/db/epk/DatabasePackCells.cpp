// Column types and typed fields of the table packs.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "dravel/fw/db/DatabasePackBase.h"
#include "dravel/fw/db/DatabasePackConstants.h"
#include "dravel/fw/util/Assert.h"

namespace dravel::fw::db {

namespace {

constexpr std::size_t kKeyBytes = 16;
// Twelve fractional bits: 1.5 is stored as 6144, and an int16 covers -8 to just under 8.
constexpr double kFixedOne = 4096.0;

bool isBlank(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// strncpy into a fixed field: the text, then NULs; no terminator when the
// text fills the field.
void copyText(std::uint8_t* field, std::size_t width, std::string_view text)
{
    const std::size_t copied = std::min(width, text.size());
    std::memcpy(field, text.data(), copied);
    std::memset(field + copied, 0, width - copied);
}

// Writes sizeof(Value) bytes, so the type passed for a column must match columnWidth. memcpy is
// needed because a one-byte column can leave the next field unaligned.
template <class Value>
void store(std::uint8_t* field, Value value)
{
    std::memcpy(field, &value, sizeof value);
}

// Truncates towards zero and saturates: 10.0 scales to 40960 and is stored as 32767. Clamping
// happens while the value is still a double, because converting an out-of-range double to an
// integer is undefined; NaN would pass through the clamp, so it is handled first.
std::int16_t toFixed(double value)
{
    if (std::isnan(value)) {
        return 0;
    }
    const double scaled = std::trunc(value * kFixedOne);
    return std::int16_t(std::clamp(scaled, -32768.0, 32767.0));
}

} // namespace

// Reads blanks, one optional sign and then digits up to the first other character: "12abc" gives
// 12, and a text without digits gives 0.
std::int32_t parseDecimal(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i])) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // As the C library does it on a 64-bit system: a long saturated at its
    // range, then cut to its low 32 bits, so "4294967295" fills an unsigned
    // column.
    constexpr std::uint64_t kLimit = std::uint64_t(std::numeric_limits<std::int64_t>::max()) + 1;
    // Capped at 2^63, one above the largest int64, so that the most negative value can be held as
    // a magnitude.
    std::uint64_t magnitude = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        std::uint64_t next = 0;
        // Once the cap is reached, the next digit overflows the multiplication and lands on the
        // cap again, so saturation holds for the rest of the digits.
        if (__builtin_mul_overflow(magnitude, 10u, &next) || __builtin_add_overflow(next, text[i] - '0', &next)) {
            next = kLimit;
        }
        magnitude = std::min(next, kLimit);
    }
    // A saturated positive number becomes 2^63 - 1, whose low 32 bits read as -1; a saturated
    // negative one stays at -2^63, whose low 32 bits are 0.
    if (!negative && magnitude == kLimit) {
        magnitude = kLimit - 1;
    }
    // Negated in unsigned arithmetic, where 2^63 can't overflow.
    const std::uint64_t value = negative ? ~magnitude + 1 : magnitude;
    return std::int32_t(std::uint32_t(value));
}

double parseReal(std::string_view text)
{
    // strtod needs a terminator, which a string_view does not promise.
    const std::string terminated(text);
    return std::strtod(terminated.c_str(), nullptr);
}

// The type is what follows the first '=': "price=u32" is unsigned by its first letter, and a cell
// without '=' is a string column. An empty or unknown type asserts and falls back to int.
int DatabasePackBase::parseColumnType(std::string_view headerCell)
{
    const std::size_t equals = headerCell.find('=');
    if (equals == std::string_view::npos) {
        return kColumnString;
    }
    const std::string_view type = headerCell.substr(equals + 1);
    // Whole names go before the first-letter switch; otherwise "id64" or "i128" would be taken for
    // a plain int by its 'i'.
    if (type == "id128" || type == "id1" || type == "i128" || type == "qid" || type == "date") return kColumnId128;
    if (type == "id64") return kColumnId64;
    if (type == "did") return kColumnDid;
    if (type == "mid") return kColumnMid;
    if (type == "str") return kColumnString;
    if (type == "lstr") return kColumnLocalizedString;
    switch (type.empty() ? '\0' : type.front()) {
    case 'f':
        return kColumnFloat;
    case 'i':
    case 'r':
        return kColumnInt;
    case 'u':
        return kColumnUnsigned;
    case 'b':
        return kColumnByte;
    case 'B':
        return kColumnUnsignedByte;
    case 'h':
        return kColumnShort;
    case 'H':
        return kColumnUnsignedShort;
    case 'F':
        return kColumnFixed;
    default:
        DRAVEL_ASSERT_MSG(false, "false");
        return kColumnInt;
    }
}

std::size_t DatabasePackBase::columnWidth(int type)
{
    switch (type) {
    case kColumnId128:
        return 16;
    case kColumnId64:
    case kColumnDid:
        return 8;
    case kColumnMid:
        return 12;
    case kColumnByte:
    case kColumnUnsignedByte:
        return 1;
    case kColumnShort:
    case kColumnUnsignedShort:
    case kColumnFixed:
        return 2;
    default:
        // String columns are four bytes wide too, as they hold the number returned by allocString
        // and not the text.
        return 4;
    }
}

// Writes one cell and returns the position after it, so calls can be chained along a row. Null
// means the field didn't fit; passing that null on yields null again, so one failure carries
// through the rest of the chain.
std::uint8_t* DatabasePackBase::parseCell(int type, std::uint8_t* position, const std::uint8_t* end,
                                          std::string_view cell, IDatabasePackStringAllocator& strings)
{
    const std::size_t width = columnWidth(type);
    if (position == nullptr || end < position || std::size_t(end - position) < width) {
        return nullptr;
    }
    switch (type) {
    case kColumnId128:
    case kColumnId64:
    case kColumnDid:
    case kColumnMid:
        // Ids are kept as text, so one that fills the field, such as 16 characters in an id128
        // column, has no terminator.
        copyText(position, width, cell);
        break;
    case kColumnString:
    case kColumnLocalizedString:
        store(position, strings.allocString(cellText(cell)));
        break;
    case kColumnFloat:
        store(position, float(parseReal(cell)));
        break;
    case kColumnByte:
    case kColumnUnsignedByte:
        // Only the low 8 bits are kept: "300" becomes 44 and "-1" becomes 255. Signed and unsigned
        // columns share these bytes and differ only in how they are read.
        store(position, std::uint8_t(parseDecimal(cell)));
        break;
    case kColumnShort:
    case kColumnUnsignedShort:
        store(position, std::uint16_t(parseDecimal(cell)));
        break;
    case kColumnFixed:
        store(position, toFixed(parseReal(cell)));
        break;
    default:
        store(position, parseDecimal(cell));
        break;
    }
    return position + width;
}

orlet::OlQID DatabasePackBase::unmaskKey(const std::uint8_t* data)
{
    // One byte more than the key: a 16-character key has no terminator of
    // its own, and the id constructor measures its text.
    std::uint8_t key[kKeyBytes + 1] = {};
    // Works on a copy, so the masked key in the row stays masked; `data` must have 16 readable
    // bytes.
    std::memcpy(key, data, kKeyBytes);
    maskKey(key);
    return orlet::OlQID(reinterpret_cast<const char*>(key), kKeyBytes);
}

// XOR with a fixed mask is its own inverse, so the same call masks and unmasks. The words go
// through memcpy because the key may be unaligned.
void DatabasePackBase::maskKey(std::uint8_t* data)
{
    for (std::size_t offset = 0; offset < kKeyBytes; offset += sizeof(std::uint32_t)) {
        std::uint32_t word;
        std::memcpy(&word, data + offset, sizeof word);
        word ^= kDatabasePackRowKeyMask;
        std::memcpy(data + offset, &word, sizeof word);
    }
}

} // namespace dravel::fw::db
