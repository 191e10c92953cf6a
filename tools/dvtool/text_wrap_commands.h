#pragma once
// dvtool text wrap and text hyphenate: the message-text wrapper with the
// fixed-advance text node, and English hyphenation digits.
#include "Command.h"

namespace dvtool {

// ARGS after "wrap": --width N [--hang N] [--lang N] TEXT. Prints the wrapped
// display text, one line per line.
int runTextWrap(const Command& command, const Arguments& args);
// ARGS after "hyphenate": WORD... Prints "WORD DIGITS" per word.
int runTextHyphenate(const Command& command, const Arguments& args);
// ARGS after "breaks": [--lang N] TEXT... Prints the text node's line-breaking
// pieces of each TEXT joined by "|", one line a TEXT.
int runTextBreaks(const Command& command, const Arguments& args);

} // namespace dvtool
