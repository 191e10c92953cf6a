#pragma once
// How the generated row classes read their cells. A string-keyed row reads
// its column map by key; a typed record reads its field block: 16 bytes of
// id (held masked, DatabasePackBase::maskKey), then 4 bytes per column.
// None of these fails or gives null.
#include <cstddef>
#include <cstdint>
#include <string>

#include "dravel/epk/EpkColumnMap.h"
#include "orlet/OlQID.h"

namespace dravel::fw::db {
class IDatabasePackStringAllocator;
} // namespace dravel::fw::db

namespace dravel::epk {

// The "id=qid" cell as an id: at most 15 characters, longer ones cut with
// the id's warning.
orlet::OlQID* keyedId(const EpkColumnMap& columns, orlet::OlQID* out);
// The "label=str" cell; no other key is tried.
const char* keyedLabel(const EpkColumnMap& columns);
// The declared key's cell, else the other string type's, else the empty text.
const char* keyedText(const EpkColumnMap& columns, const char* declared, const char* other);
// atoi and atof of the key's cell; 0 when it is missing.
std::int32_t keyedInt(const EpkColumnMap& columns, const char* key);
float keyedFloat(const EpkColumnMap& columns, const char* key);

orlet::OlQID* typedId(const std::uint8_t* fields, orlet::OlQID* out);
const char* typedText(const fw::db::IDatabasePackStringAllocator& strings, const std::uint8_t* fields,
                      std::size_t offset);
std::int32_t typedInt(const std::uint8_t* fields, std::size_t offset);
float typedFloat(const std::uint8_t* fields, std::size_t offset);

// A numeric cell as the row printers show it: decimal, or printf's %g.
std::string formatCell(std::int32_t value);
std::string formatCell(float value);

} // namespace dravel::epk

namespace dravel::epk::autogen {
using epk::formatCell;
using epk::keyedFloat;
using epk::keyedId;
using epk::keyedInt;
using epk::keyedLabel;
using epk::keyedText;
using epk::typedFloat;
using epk::typedId;
using epk::typedInt;
using epk::typedText;
} // namespace dravel::epk::autogen
