// dvtool glyph: renders one character with the GUI's font creator, as a text
// worker does, and prints the sizes of the glyph bitmap and of its outline,
// to check what a font and an effect radius give on this FreeType.
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Command.h"
#include "NumberArgs.h"
#include "orlet/OlQID.h"
#include "tvn/gui/FontContext.h"
#include "tvn/gui/FontGlyph.h"
#include "tvn/gui/FontStyle.h"
#include "tvn/gui/GuiFontBitmap.h"
#include "tvn/gui/GuiFontCreator.h"

namespace dvtool {
namespace {

// Loads a main font and an optional sub font into a GuiFontCreator, renders one character and
// prints what came out. Each render call hands its bitmap to a callback made by describe, which
// turns it into a line of text at once; the lines are printed after both renders. The outline is
// rendered before the glyph but printed after it.
int runGlyph(const Arguments& args);

const Command kGlyph{"glyph", "--font FILE [--sub FILE] [--size N] [--outline R] HEX",
                     "renders the character U+HEX from FILE (or from the sub font when FILE lacks it) at N pixels "
                     "(default 32) and prints \"glyph WxH max M\", with --outline the outline stroked at R pixels "
                     "as \"outline WxH max M\", and \"from main\" or \"from sub\"",
                     runGlyph};
const RegisterCommand kRegisterGlyph(kGlyph);

constexpr std::uint32_t kLastCodePoint = 0x10FFFF;

// Takes the whole text as hexadecimal: "41" and "0x41" both give 65, while "U+41" is refused.
// `character` is written only on success.
bool parseCodePoint(const std::string& text, std::uint32_t& character)
{
    char* end = nullptr;
    errno = 0;
    const unsigned long value = std::strtoul(text.c_str(), &end, 16);
    // strtoul accepts a minus sign and negates the value as unsigned, hence the test for '-'. An
    // empty text would otherwise pass as 0, since `end` then points at the terminator.
    if (text.empty() || text[0] == '-' || *end != '\0' || errno != 0 || value > kLastCodePoint) {
        return false;
    }
    character = static_cast<std::uint32_t>(value);
    return true;
}

// Keeps one bitmap's line; its buffer is FreeType's and gone after the call.
tvn::gui::FontGlyph::Callback describe(const char* what, std::string& line)
{
    // The callback keeps `line` by reference and `what` as a bare pointer, so both must outlive
    // it; runGlyph passes local strings and literals.
    return [what, &line](tvn::gui::GuiFontBitmap* bitmap) {
        const std::size_t count = std::size_t(bitmap->width) * std::size_t(bitmap->rows);
        // For an empty bitmap max_element would return the end pointer, which must not be read, so
        // its maximum is given as 0.
        const int strongest = count > 0 ? *std::max_element(bitmap->buffer, bitmap->buffer + count) : 0;
        line = std::string(what) + " " + std::to_string(bitmap->width) + "x" + std::to_string(bitmap->rows) + " max " +
               std::to_string(strongest);
        return true;
    };
}

int runGlyph(const Arguments& args)
{
    std::string fontPath;
    std::string subPath;
    std::int32_t size = 32;
    float outline = 0.0f;
    std::uint32_t character = 0;
    bool haveCharacter = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const bool hasValue = i + 1 < args.size();
        if (args[i] == "--font" && hasValue) {
            fontPath = args[++i];
        } else if (args[i] == "--sub" && hasValue) {
            subPath = args[++i];
        } else if (args[i] == "--size" && hasValue) {
            if (!parseInt32(args[++i], 1, 4096, size)) {
                return usageError(kGlyph);
            }
        } else if (args[i] == "--outline" && hasValue) {
            // Written as a negated range so that NaN is refused too: every comparison with NaN is
            // false.
            if (!parseFloat(args[++i], outline) || !(outline >= 0.0f && outline <= 256.0f)) {
                return usageError(kGlyph);
            }
        } else if (!haveCharacter && parseCodePoint(args[i], character)) {
            // Only one character is taken; a second one falls through to the usage error.
            haveCharacter = true;
        } else {
            return usageError(kGlyph);
        }
    }
    if (fontPath.empty() || !haveCharacter) {
        return usageError(kGlyph);
    }
    attachStderrSink();
    tvn::gui::GuiFontCreator creator(1);
    creator.initialize();
    const orlet::OlQID mainLabel("main");
    const orlet::OlQID subLabel = subPath.empty() ? orlet::OlQID() : orlet::OlQID("sub");
    if (!creator.loadFont(mainLabel, fontPath.c_str())) {
        return failure("cannot load the font " + fontPath);
    }
    if (!subPath.empty() && !creator.loadFont(subLabel, subPath.c_str())) {
        return failure("cannot load the sub font " + subPath);
    }
    bool rendered = false;
    {
        // The inner scope ends the glyph and its context, which were built on `creator`, before
        // creator.terminate() runs.
        tvn::gui::FontStyle style;
        style.assign(mainLabel, subLabel, size, creator.getNativeHinting(), 0, 0, 0, 0, 0, 0);
        tvn::gui::FontContext context(creator, style);
        tvn::gui::FontGlyph glyph(context, character, false);
        // The stroke reads the outline, which rendering the glyph replaces.
        std::string outlineLine;
        std::string glyphLine;
        // Without an outline there is nothing to stroke, and that counts as success.
        const bool stroked =
            outline <= 0.0f || glyph.renderEffect("outline", describe("outline", outlineLine), outline);
        // render stands first in the condition so that the glyph is still rendered and described
        // after a failed stroke.
        rendered = glyph.render(describe("glyph", glyphLine)) && stroked;
        for (const std::string* line : {&glyphLine, &outlineLine}) {
            // A line is still empty when its callback was not called, as for the outline at radius
            // 0.
            if (!line->empty()) {
                std::printf("%s\n", line->c_str());
            }
        }
        std::printf("from %s\n", glyph.isFromSubFace() ? "sub" : "main");
    }
    creator.terminate();
    return rendered ? kExitOk : kExitFailed;
}

} // namespace
} // namespace dvtool
