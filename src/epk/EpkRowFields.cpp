/*
 * Reads row cells from two sources and turns numbers back into text. The keyed functions look a
 * cell up in a column map and parse its text; the typed ones copy a value from a byte offset in a
 * field block. Both give the same kinds of value, so row classes can offer the same accessors over
 * either source.
 */
#include "epk/EpkRowFields.h"

#include <cstdio>
#include <cstring>

#include "dravel/fw/db/DatabasePackBase.h"
#include "dravel/fw/db/DatabasePackStringStore.h"

namespace dravel::epk {

namespace {

constexpr const char* kEpkIdKey = "id=qid";
constexpr const char* kEpkLabelKey = "label=str";

template <class Value>
Value readEpkField(const std::uint8_t* fields, std::size_t offset)
{
    Value value;
    // Copying the bytes avoids any alignment demand on the offset.
    std::memcpy(&value, fields + offset, sizeof value);
    return value;
}

} // namespace

orlet::OlQID* keyedId(const EpkColumnMap& columns, orlet::OlQID* out)
{
    *out = orlet::OlQID(columns.get(kEpkIdKey));
    return out;
}

const char* keyedLabel(const EpkColumnMap& columns)
{
    return columns.get(kEpkLabelKey);
}

const char* keyedText(const EpkColumnMap& columns, const char* declared, const char* other)
{
    // A declared cell that is present but empty still wins; the other key is tried when the
    // declared one is missing.
    if (const char* text = columns.find(declared)) {
        return text;
    }
    return columns.get(other);
}

std::int32_t keyedInt(const EpkColumnMap& columns, const char* key)
{
    return fw::db::parseDecimal(columns.get(key));
}

float keyedFloat(const EpkColumnMap& columns, const char* key)
{
    return float(fw::db::parseReal(columns.get(key)));
}

orlet::OlQID* typedId(const std::uint8_t* fields, orlet::OlQID* out)
{
    *out = fw::db::DatabasePackBase::unmaskKey(fields);
    return out;
}

const char* typedText(const fw::db::IDatabasePackStringAllocator& strings, const std::uint8_t* fields,
                      std::size_t offset)
{
    // The block holds a 32-bit number for the text, which the allocator turns into the string.
    return strings.getString(readEpkField<std::uint32_t>(fields, offset));
}

std::int32_t typedInt(const std::uint8_t* fields, std::size_t offset)
{
    return readEpkField<std::int32_t>(fields, offset);
}

float typedFloat(const std::uint8_t* fields, std::size_t offset)
{
    return readEpkField<float>(fields, offset);
}

std::string formatCell(std::int32_t value)
{
    return std::to_string(value);
}

std::string formatCell(float value)
{
    char text[32];
    // %g keeps six significant digits, so 1234567 prints as 1.23457e+06.
    std::snprintf(text, sizeof text, "%g", double(value));
    return text;
}

} // namespace dravel::epk
