#pragma once
// dvtool text layout and putchar: the scenario text layer's line breaking
// and special glyphs on a data folder's text configuration and fonts, on the
// null GL backend.
#include "Command.h"

namespace dvtool {

// ARGS after "layout": --data DIR --screen WxH [--lang N] --repeat HEXxN.
// Lays out N times the code HEX as one run of the scenario window and
// prints "lines" and the glyph count of each line.
int runTextLayout(const Command& command, const Arguments& args);
// ARGS after "putchar": --data DIR HEXxN... Puts each code N times on one
// page of a 1280 x 720 screen and prints "HEXxN page", the page text codes
// it added, "glyph" and the code of the glyph it drew ("-" for none).
int runTextPutChar(const Command& command, const Arguments& args);
// ARGS after "duration": --data DIR --speed N TEXT... Prints the
// milliseconds the text layer takes to reveal each TEXT at text speed N.
int runTextDuration(const Command& command, const Arguments& args);

} // namespace dvtool
