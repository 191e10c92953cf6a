#pragma once
// The JSON plumbing every game-data record shares: a section is one object,
// written one line as jansson writes it by default and read back member by
// member. A text that does not parse, or whose top level is not an object,
// gives nothing, so the reader leaves its record as it was.
#include <cstddef>
#include <string>

#include <jansson.h>

#include "game/app/krkrz/KAGJsonFile.h"

namespace mirel::app::gamedata {

using JsonValue = krkrz::JsonValue;

// Null unless the whole text parses and its top level is an object.
JsonValue parseJsonObject(const std::string& text);

// The text of `root`; jansson's default flags write one line, ", " between
// members and ": " after names. Empty when jansson refuses (a string that is
// not valid UTF-8 never gets into a record's object, so that does not happen).
std::string dumpJson(const json_t* root, std::size_t flags = 0);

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
