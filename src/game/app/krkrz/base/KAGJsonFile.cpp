/*
 * Parses text by its explicit length, so no terminating NUL is needed, and returns an owning root.
 * Strings from jsonStringOrNull belong to their JSON value and must not be used after it is
 * released.
 */
#include "game/app/krkrz/base/KAGJsonFile.h"

#include "game/app/krkrz/base/KAGLog.h"

namespace mirel::app::krkrz {

JsonValue parseKagJson(std::string_view text, const char* fileName, bool logFailure)
{
    json_error_t error;
    JsonValue root(json_loadb(text.data(), text.size(), JSON_DECODE_ANY, &error));
    if (!root && logFailure) {
        kagLogV(300, __FILE__, __LINE__, "failed to parse %s (line %d, column %d): %s",
                fileName != nullptr ? fileName : "", error.line, error.column, error.text);
    }
    return root;
}

const char* jsonStringOrNull(const json_t* value)
{
    return json_is_string(value) ? json_string_value(value) : nullptr;
}

} // namespace mirel::app::krkrz
