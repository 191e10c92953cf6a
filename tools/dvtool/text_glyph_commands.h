#pragma once
// dvtool text atlas, text cursor and text blink: the story text's glyph atlas
// pages, the text cursor's frame animation and the blink level of pre-shown
// glyphs, on the null GL backend.
#include "Command.h"

namespace dvtool {

// ARGS after "atlas": --sizes N,N... | [--image-scale S] --page N. Prints
// "cell N C" per size, or the page of size N as "page N WxH [stored WxH]
// cells K scale R".
int runTextAtlas(const Command& command, const Arguments& args);
// ARGS after "cursor": --kind K --elapsed MS,MS... Prints "frames" and the
// frame each draw shows when the cursor has been visible for MS.
int runTextCursor(const Command& command, const Arguments& args);
// ARGS after "blink": PHASE... (0 to 1). Prints the blink level of each
// phase on one line.
int runTextBlink(const Command& command, const Arguments& args);

} // namespace dvtool
