// dvtool text measure: lays a text out as a text node's measuring request
// does (synchronous, measure-only, without configured line spacing) and
// prints its lines and sizes, to check wrapping and metrics on this FreeType.
#include "text_measure.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "NumberArgs.h"
#include "orlet/OlQID.h"
#include "tvn/gui/GuiFontCreator.h"
#include "../../tvngui/src/text/FontRequest.h"
#include "../../tvngui/src/text/TextImageLayout.h"

namespace dvtool {

// Parses the arguments, loads the font under a label, builds one request that refers to that label
// and renders it at once to read the resulting layout. Nothing touches the font creator until the
// arguments are complete.
int runTextMeasure(const Command& command, const Arguments& args)
{
    std::string fontPath;
    std::int32_t size = 32;
    std::string text;
    bool haveText = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const bool hasValue = i + 1 < args.size();
        // An option counts as one only when a value follows it. A final "--font" or "--size" is
        // therefore taken as the TEXT, or refused if there already is one.
        if (args[i] == "--font" && hasValue) {
            fontPath = args[++i];
        } else if (args[i] == "--size" && hasValue) {
            if (!parseInt32(args[++i], 1, 255, size)) {
                return usageError(command);
            }
        } else if (!haveText) {
            text = args[i];
            haveText = true;
        } else {
            return usageError(command);
        }
    }
    if (fontPath.empty() || !haveText) {
        return usageError(command);
    }
    attachStderrSink();
    tvn::gui::GuiFontCreator creator(1);
    creator.initialize();
    // The label ties the two steps together: the font is loaded under it, and makeRequest below
    // picks the font by the same label.
    const orlet::OlQID label("main");
    if (!creator.loadFont(label, fontPath.c_str())) {
        return failure("cannot load the font " + fontPath);
    }
    // The synchronous flag lets the layout be read straight from renderRequest's return value.
    const std::uint32_t flags = tvn::gui::textflag::kSynchronous | tvn::gui::textflag::kMeasureOnly;
    const tvn::gui::FontRequest request =
        creator.makeRequest(label, orlet::OlQID(), text, size, 0, 0, 0, 0, 0, false, false, false, flags, 0, 0);
    const tvn::gui::TextLayout layout = creator.renderRequest(request);
    std::string line = "lines " + std::to_string(layout.lines.size()) + " units";
    for (const tvn::gui::TextLine& record : layout.lines) {
        line += " " + std::to_string(record.units);
    }
    // Two ints of at most 11 characters, a %g value and the fixed words come to well under 96
    // bytes.
    char sizes[96];
    std::snprintf(sizes, sizeof sizes, " size %dx%d logical %g", layout.imageWidth, layout.imageHeight,
                  static_cast<double>(layout.logicalHeight));
    std::printf("%s%s\n", line.c_str(), sizes);
    creator.terminate();
    return kExitOk;
}

} // namespace dvtool
