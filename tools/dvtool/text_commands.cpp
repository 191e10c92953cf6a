// dvtool text: the GUI's text preparation from the command line. "richtags"
// converts a text's rich-text tags as a text node does before it asks for a
// text image and prints the bytes it would send.
#include <cstdio>
#include <string>

#include "Command.h"
#include "message_text_commands.h"
#include "text_glyph_commands.h"
#include "text_layer_commands.h"
#include "text_measure.h"
#include "text_wrap_commands.h"
#include "../../tvngui/src/text/GuiRichTags.h"

namespace dvtool {
namespace {

// Routes each text subcommand to its handler by the first word. Only richtags is carried out here,
// by running the GUI's tag converters over a copy of the argument; the other handlers come from
// the included headers. Those receive kText as well as the whole argument list, so they can report
// wrong usage with the same help text. The forward declaration lets kText hold this function's
// address.
int runText(const Arguments& args);

const Command kText{
    "text",
    "richtags TEXT | measure --font FILE [--size N] TEXT | tags TEXT | display TEXT | "
    "wrap --width N [--hang N] [--lang N] TEXT | hyphenate WORD... | breaks [--lang N] TEXT... | "
    "atlas --sizes N,N... | atlas [--image-scale S] --page N | cursor --kind K --elapsed MS,MS... | "
    "layout --data DIR --screen WxH [--lang N] --repeat HEXxN | "
    "putchar --data DIR HEXxN... | duration --data DIR --speed N TEXT... | blink PHASE...",
    "richtags: converts the colour, ruby, spacing, scale and italic tags of TEXT into control codes "
    "as a text node does and prints the bytes in hexadecimal, separated by spaces; measure: lays TEXT "
    "out with FILE at N pixels (default 32) as a measure-only request and prints \"lines N units U... "
    "size WxH logical L\"; tags: converts a message text's inline tags and prints the UTF-16 "
    "code units in hexadecimal, then \"voices\" and the voice files; display: prints the one-line "
    "preview of a message text; wrap: wraps a message text to N pixels with a fixed-advance node "
    "(ASCII 10 px, others 20 px) and prints its lines; hyphenate: prints each WORD and its "
    "hyphenation digits; breaks: splits each TEXT into the pieces a text node's line breaker "
    "keeps whole for language N (default 0) and prints them joined by \"|\", one line a TEXT; atlas: "
    "prints \"cell N C\", the glyph atlas cell edge of each pixel size, or the page of size N as "
    "\"page N WxH [stored WxH] cells K scale R\" (an image scale below 1: a small-memory loader); "
    "cursor: "
    "draws a text cursor of kind K (0 line break, 1 page break) once per elapsed time MS and prints "
    "\"frames\" and the frame each draw shows; layout: lays out N times the character HEX as one "
    "run of the scenario text window with DIR's text configuration and fonts on a WxH screen in "
    "language N (default 0) and prints \"lines\" and the glyph count of each line; putchar: puts "
    "each character HEX N times on one page and prints \"HEXxN page\", the page text codes, "
    "\"glyph\" and the glyph drawn (\"-\" for none); duration: prints the milliseconds the scenario text "
    "layer takes to reveal each TEXT at text speed N (its inline tags take none); blink: prints the "
    "blink level of pre-shown glyphs at each PHASE (0 to 1) on one line",
    runText};
// Has to follow kText, which it is given while the file's static objects are being constructed in
// order.
const RegisterCommand kRegisterText(kText);

// Converts one argument in place, colours first and the remaining tags after, then dumps the
// resulting bytes. Hexadecimal is used because the converted text holds control codes that a
// terminal would not show.
int runRichTags(const Arguments& args)
{
    // TEXT must arrive as a single argument, so a text with spaces needs quoting in the shell.
    if (args.size() != 2) {
        return usageError(kText);
    }
    // A copy is needed because the converters change the string they are given, and args is const.
    std::string text = args[1];
    // The closing colour tags are converted only after an opening one.
    if (tvn::gui::convertColorTags(text)) {
        tvn::gui::convertColorEndTags(text);
    }
    // The converter requires this output flag; the command prints only the bytes and does not use
    // it.
    bool hasRuby = false;
    tvn::gui::convertRichTags(text, hasRuby);
    std::string line;
    // The bytes are read as unsigned: where char is signed, 0xe3 would be widened to a negative
    // int and print as "ffffffe3" instead of "e3".
    for (const unsigned char byte : text) {
        // Room for the longest piece: a space, two digits and the terminator.
        char hex[4];
        // The line is empty only before the first byte, so the separator goes between bytes: "Ab"
        // becomes "41 62". An empty text prints an empty line.
        std::snprintf(hex, sizeof hex, line.empty() ? "%02x" : " %02x", byte);
        line += hex;
    }
    std::printf("%s\n", line.c_str());
    return kExitOk;
}

// Compares the first word with each subcommand in turn and returns the handler's exit code
// unchanged. Each test checks for an empty list before reading args[0], so a bare "text" falls
// through to the usage error. A new subcommand needs a branch here and an entry in kText's help.
int runText(const Arguments& args)
{
    if (!args.empty() && args[0] == "richtags") {
        return runRichTags(args);
    }
    if (!args.empty() && args[0] == "measure") {
        return runTextMeasure(kText, args);
    }
    if (!args.empty() && args[0] == "tags") {
        return runTextTags(kText, args);
    }
    if (!args.empty() && args[0] == "display") {
        return runTextDisplay(kText, args);
    }
    if (!args.empty() && args[0] == "wrap") {
        return runTextWrap(kText, args);
    }
    if (!args.empty() && args[0] == "hyphenate") {
        return runTextHyphenate(kText, args);
    }
    if (!args.empty() && args[0] == "breaks") {
        return runTextBreaks(kText, args);
    }
    if (!args.empty() && args[0] == "atlas") {
        return runTextAtlas(kText, args);
    }
    if (!args.empty() && args[0] == "cursor") {
        return runTextCursor(kText, args);
    }
    if (!args.empty() && args[0] == "blink") {
        return runTextBlink(kText, args);
    }
    // Two subcommands share this test, so the inner choice can treat whatever is not "layout" as
    // "putchar".
    if (!args.empty() && (args[0] == "layout" || args[0] == "putchar")) {
        return args[0] == "layout" ? runTextLayout(kText, args) : runTextPutChar(kText, args);
    }
    if (!args.empty() && args[0] == "duration") {
        return runTextDuration(kText, args);
    }
    // Reached with no subcommand or an unknown one; the match is exact, so "Wrap" ends here too.
    return usageError(kText);
}

} // namespace
} // namespace dvtool
