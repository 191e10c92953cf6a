#pragma once
// The JSON plumbing every game-data record shares: a section is one object,
// written one line as jansson writes it by default and read back member by
// member. A text that does not parse, or whose top level is not an object,
// gives nothing, so the reader leaves its record as it was.
#include <string>

#include <jansson.h>

#include "game/app/krkrz/KAGJsonFile.h"

namespace mirel::app::gamedata {

using JsonValue = krkrz::JsonValue;

// Null unless the whole text parses and its top level is an object.
JsonValue parseJsonObject(const std::string& text);

// The text of `root` with jansson's default flags: one line, ", " between
// members and ": " after names. Empty when jansson refuses (a string that is
// not valid UTF-8 never gets into a record's object, so that does not happen).
std::string dumpJson(const json_t* root);

// The member under `shortKey`, else the one under `longKey`; null when
// neither is there. The long key is only a fallback for older texts.
const json_t* memberOrLong(const json_t* object, const char* shortKey, const char* longKey);

} // namespace mirel::app::gamedata
