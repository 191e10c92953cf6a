#pragma once
// The story engine's JSON configuration files ("KAGConfig.json",
// "KAGColorConfig.json"): text from the game data, parsed with jansson.
#include <memory>
#include <string_view>

#include <jansson.h>

namespace mirel::app::krkrz {

struct JsonValueRelease {
    void operator()(json_t* value) const { json_decref(value); }
};
using JsonValue = std::unique_ptr<json_t, JsonValueRelease>;

// Parses the whole text; any JSON value may be the root. Null when it does
// not parse; then, with `logFailure`, one warn line names the file and
// jansson's line, column and reason.
JsonValue parseKagJson(std::string_view text, const char* fileName, bool logFailure);

// The string of `value`, or null when it is absent or not a string.
const char* jsonStringOrNull(const json_t* value);

} // namespace mirel::app::krkrz
