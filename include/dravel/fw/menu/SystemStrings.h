#pragma once
// The engine's system string table: dialog titles, captions and the messages
// of numbered error codes, read from "dravel::dravelsysteminternalstring.epk"
// in the current language (Korean and both Chinese read the English file).
// Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dravel/fw/db/DatabasePackSystemStrings.h"

namespace dravel::fw::menu {

class SystemStrings {
public:
    // Releases the table an earlier call made, then reads the table file.
    static void initialize();
    static void release();
    // Reads `fileName` (a table of the same rows, as patches bring them) in
    // place of the current rows; false when the file does not load.
    static bool loadFile(std::string_view fileName);
    // Rows from an unsealed table text ("DAT", a line feed, the header and
    // the rows), as tools and tests write them.
    static bool loadText(std::string_view text);

    static bool has(std::string_view key);
    // The keys of every row, in table order.
    static std::vector<std::string> keys();
    // The text of the row `key`; the key itself when no row has it.
    static std::string getSystemString(std::string_view key);
    // The message of an error code and the number shown after it, on two
    // lines: "message\n(number)".
    static std::string errorText(std::int32_t code, std::int32_t number);
    // The number an error code's message is looked up by.
    static std::int32_t errorLookupNumber(std::int32_t code);
    // The language whose table file is read for the engine's language index.
    static std::int32_t tableLanguage(std::int32_t language);
};

} // namespace dravel::fw::menu
