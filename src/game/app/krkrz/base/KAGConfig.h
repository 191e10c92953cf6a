#pragma once
// "KAGConfig.json": which scenario files exist and of which kind, and the
// small tables that tags, menus and layers consult (names, voice keys, rule
// images, text window backgrounds, draw-order classes). Loaded when first
// needed; while it is missing or does not parse, every getter gives its empty
// result and the next call tries again.
//
// Keys, as the file spells them: "scenario_prologue", "scenario_epilogue",
// "scenario_kestle", "scenario_yunn", "scenario_pelora", "scenario_brummel"
// (elements 4 to 43 are the hint-corner scenarios), "scenario_ondrel",
// "scenario_last_episode" (a string), "scenario_prohibitskip",
// "talvek_skill", "talvek_specials" (arrays of objects whose first member is
// a string array), "talveks", "weapons", "charactors", "voicekey", "rule",
// "brummel" (objects of strings), "brummel_gate" (a string), "textBg",
// "textBg_us", "textBg_ck" and "fgDist". A member of another JSON type counts
// as absent; in a string array an element of another type reads as the empty
// text, so positions stay.
//
// Main thread only; null texts are read as empty ones.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mirel::app::krkrz::KAGConfig {

inline constexpr const char* kFileName = "KAGConfig.json";

// Reads "KAGConfig.json" below the resource root; the root is replaced only
// when the text parses.
void load();
// The same for text already in memory; `fileName` names it in the log line
// of a parse failure.
void loadText(std::string_view text, const char* fileName);
// Drops the parsed root, so that the next getter loads the file again.
void release();

std::string getString(const char* section, const char* key);
std::string getStringAt(const char* key, std::int32_t index);
// A string member of the file's root ("brummel_gate"); empty when absent.
std::string getRootString(const char* key);
// Never loads the file: empty while nothing is loaded.
std::vector<std::string> getStringList(const char* key);
// The strings of the array held by the first member of the object at
// element `index` of the array `key`.
std::vector<std::string> getStringListAt(const char* key, std::int32_t index);
// Byte-for-byte equality with an element of the array `key`.
bool listContains(const char* key, const char* name);

// Whether the name is a listed scenario file; logs the ones that are not.
bool IsExistScript(const char* name);
// Whether the name contains one of the hint-corner entries, and which
// (0 to 39; 0 also when none matches).
bool isBrummelScenario(const char* name);
std::int32_t getBrummelIndex(const char* name);
bool isLastEpisode(const char* name);

// The correction of the first CORRECT_DATA record whose texture is a prefix
// of the ASCII-lower-cased image name; without one `found` is set false and
// the result is 0 (a match leaves `found` as the caller set it).
std::int32_t getTextureCorrection(const char* imageName, bool& found);

} // namespace mirel::app::krkrz::KAGConfig
