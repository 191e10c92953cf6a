#pragma once
// The JSON plumbing every game-data record shares: a section is one object,
// written one line as jansson writes it by default and read back member by
// member. A text that does not parse, or whose top level is not an object,
// gives nothing, so the reader leaves its record as it was.
#include <cstddef>
#include <string>
#include <string_view>

#include <jansson.h>

#include "game/app/krkrz/base/KAGJsonFile.h"

namespace mirel::app::gamedata {

using JsonValue = krkrz::JsonValue;

// The values (members and elements, counted by countJsonValues) a stored
// record may hold. The largest record, the system progress, holds two for
// each read or chosen mark: the game's 717 scenario files with a mark for
// each of their pages and lines, their choices and flags fit several times
// over. A parse costs about ten times its text, so this bounds it near
// 120 MB.
inline constexpr std::size_t kMaxRecordValues = std::size_t{1} << 19;

// Null unless the whole text parses and its top level is an object. A text
// of more than kMaxRecordValues values is refused with an error before it is
// parsed, so it costs no memory for its parse.
JsonValue parseJsonObject(const std::string& text);

// False, with parseJsonObject's error line, when `text` holds more than
// kMaxRecordValues values: a reader that does not build a tree refuses what
// parseJsonObject refuses.
bool isWithinRecordLimit(std::string_view text);

// The text of `root`; jansson's default flags write one line, ", " between
// members and ": " after names. Empty when jansson refuses (a string that is
// not valid UTF-8 never gets into a record's object, so that does not happen).
std::string dumpJson(const json_t* root, std::size_t flags = 0);

// The values a parse of `text` would make below its top level (each member
// of an object, each element of an array), counted on the text without
// parsing it, so that a reader can refuse a text beyond its limit before the
// parse spends memory on it. Separators inside strings do not count.
std::size_t countJsonValues(std::string_view text);

// The whole text of a string member, embedded NULs included; any other value
// (or none) reads as the empty text.
std::string stringOf(const json_t* value);

// Adds `text` under `key`, or nothing when jansson refuses it (a text that is
// not valid UTF-8): one unwritable member must not lose the whole record.
void setString(json_t* object, const char* key, const std::string& text);

// An integer member's value; any other value (or none) reads as 0.
json_int_t integerOrZero(const json_t* value);

// The member under `shortKey`, else the one under `longKey`; null when
// neither is there. The long key is only a fallback for older texts.
const json_t* memberOrLong(const json_t* object, const char* shortKey, const char* longKey);

} // namespace mirel::app::gamedata
