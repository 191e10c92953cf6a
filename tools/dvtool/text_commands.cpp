// dvtool text: the GUI's text preparation from the command line. "richtags"
// converts a text's rich-text tags as a text node does before it asks for a
// text image and prints the bytes it would send.
#include <cstdio>
#include <string>

#include "Command.h"
#include "text_measure.h"
#include "tvn/gui/GuiRichTags.h"

namespace dvtool {
namespace {

int runText(const Arguments& args);

const Command kText{"text", "richtags TEXT | measure --font FILE [--size N] TEXT",
                    "richtags: converts the colour, ruby, spacing, scale and italic tags of TEXT into control codes "
                    "as a text node does and prints the bytes in hexadecimal, separated by spaces; measure: lays TEXT "
                    "out with FILE at N pixels (default 32) as a measure-only request and prints \"lines N units U... "
                    "size WxH logical L\"",
                    runText};
const RegisterCommand kRegisterText(kText);

int runRichTags(const Arguments& args)
{
    if (args.size() != 2) {
        return usageError(kText);
    }
    std::string text = args[1];
    // The closing colour tags are converted only after an opening one.
    if (tvn::gui::convertColorTags(text)) {
        tvn::gui::convertColorEndTags(text);
    }
    bool hasRuby = false;
    tvn::gui::convertRichTags(text, hasRuby);
    std::string line;
    for (const unsigned char byte : text) {
        char hex[4];
        std::snprintf(hex, sizeof hex, line.empty() ? "%02x" : " %02x", byte);
        line += hex;
    }
    std::printf("%s\n", line.c_str());
    return kExitOk;
}

int runText(const Arguments& args)
{
    if (!args.empty() && args[0] == "richtags") {
        return runRichTags(args);
    }
    if (!args.empty() && args[0] == "measure") {
        return runTextMeasure(kText, args);
    }
    return usageError(kText);
}

} // namespace
} // namespace dvtool
