// dvtool debugfont / debugstring / debugwindow: the debug text's font table,
// the quads a label queues and the debug windows' layout, without a window.
#include <climits>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "Command.h"
#include "NumberArgs.h"
#include "dravel/fw/debug/DebugFont.h"
#include "dravel/fw/debug/DebugString.h"
#include "game/app/debug/DebugMenuManager.h"
#include "game/app/debug/DebugString.h"
#include "game/app/debug/DebugWindowList.h"

namespace dvtool {
namespace {

// Checks the command line first and returns a usage error on a bad one, then drives the debug text
// classes directly and prints what they computed. The font command prints the shared font table
// itself. The label command draws with either the engine's or the game's string class, then reads
// back the quads left in that class. The window command builds a selector through the menu
// manager, prints the positions of its parts and tears it down again. The handlers are declared
// ahead of the command objects because each side refers to the other.
int runDebugFont(const Arguments& args);
int runDebugString(const Arguments& args);
int runDebugWindow(const Arguments& args);

const Command kDebugFont{"debugfont", "uv CHAR...",
                         "prints each character's cell (-1 for none) and its corners' texture coordinates (%.8g; "
                         "top-left, bottom-left, bottom-right, top-right); '#N' names byte N",
                         runDebugFont};
const Command kDebugString{"debugstring", "label [--engine] X Y TEXT MARGIN",
                           "prints the quads of a label of the game's debug string (the engine's with --engine) "
                           "as 'box X Y W H' and 'glyph X Y W H', then 'return R'",
                           runDebugString};
const Command kDebugWindow{"debugwindow", "layout WIDTH HEIGHT TITLE ITEM...",
                           "lays a debug selector out on a WIDTH x HEIGHT drawing area and prints its title and "
                           "buttons as x, y, width and margin",
                           runDebugWindow};
// These objects have to stay below the commands they take: within one source file, static objects
// are initialized in the order of their definitions.
const RegisterCommand kRegisterDebugFont(kDebugFont);
const RegisterCommand kRegisterDebugString(kDebugString);
const RegisterCommand kRegisterDebugWindow(kDebugWindow);

// Accepts a single byte as typed or a decimal byte number after '#', so "A" and "#65" both give
// 65. A lone "#" fails the length test of the numeric form and is taken as the character itself.
// "#256" is out of range and too long for the second form, so it is refused, as is a character of
// several bytes. On false, byte is left unchanged.
bool parseCharacter(const std::string& text, unsigned char& byte)
{
    std::int32_t value = 0;
    if (text.size() > 1 && text[0] == '#' && parseInt32(text.substr(1), 0, 255, value)) {
        byte = static_cast<unsigned char>(value);
        return true;
    }
    if (text.size() == 1) {
        // The cast keeps bytes above 127 positive, since the result is used as an index into the
        // font table.
        byte = static_cast<unsigned char>(text[0]);
        return true;
    }
    return false;
}

int runDebugFont(const Arguments& args)
{
    if (args.size() < 2 || args[0] != "uv") {
        return usageError(kDebugFont);
    }
    dravel::fw::debug::DebugFontTable table;
    dravel::fw::debug::buildDebugFontTable(table);
    // Arguments are parsed and printed one by one, so a bad one ends the command after the lines
    // of those before it have gone out.
    for (std::size_t i = 1; i < args.size(); ++i) {
        unsigned char byte = 0;
        if (!parseCharacter(args[i], byte)) {
            return usageError(kDebugFont);
        }
        std::printf("%s %d", args[i].c_str(), dravel::fw::debug::debugFontCell(byte));
        for (const dravel::fw::debug::DebugFontUv& corner : table[byte]) {
            std::printf(" %.8g %.8g", static_cast<double>(corner.u), static_cast<double>(corner.v));
        }
        std::printf("\n");
    }
    return kExitOk;
}

// Tells boxes from glyphs by texture alone: a quad whose first vertex has the top-left coordinates
// of the block cell prints as a box, whatever it was drawn for. The table is built afresh here to
// get those coordinates.
void printQuads(const dravel::fw::debug::DebugQuad* quads, int count)
{
    dravel::fw::debug::DebugFontTable table;
    dravel::fw::debug::buildDebugFontTable(table);
    const dravel::fw::debug::DebugFontUv block = table[dravel::fw::debug::kDebugFontBlock][0];
    for (int i = 0; i < count; ++i) {
        const orlet::dw::OlDwVertex* v = quads[i].vertices;
        // The comparison is exact, without a tolerance, so it relies on the vertices carrying the
        // very float values that the table holds.
        const bool isBox = v[0].u == block.u && v[0].v == block.v;
        // Size is the difference between vertices 3 and 0, which must therefore be opposite
        // corners. With vertex 0 at (10, 20) and vertex 3 at (18, 36) the line ends in "10 20 8
        // 16".
        std::printf("%s %g %g %g %g\n", isBox ? "box" : "glyph", static_cast<double>(v[0].x),
                    static_cast<double>(v[0].y), static_cast<double>(v[3].x - v[0].x),
                    static_cast<double>(v[3].y - v[0].y));
    }
}

int runDebugString(const Arguments& args)
{
    // The option counts only as the second of exactly six arguments. It moves the index of X from
    // 1 to 2, and the later size test then asks for six arguments with it or five without it.
    const bool engine = args.size() == 6 && args[1] == "--engine";
    const std::size_t first = engine ? 2 : 1;
    std::int32_t numbers[3] = {};
    // The size test stands before the numbers are parsed because args[first + 3] is the last
    // element. The 16-bit limits make the narrowing casts below lossless.
    if (args.empty() || args[0] != "label" || args.size() != first + 4 ||
        !parseInt32(args[first], INT16_MIN, INT16_MAX, numbers[0]) ||
        !parseInt32(args[first + 1], INT16_MIN, INT16_MAX, numbers[1]) ||
        !parseInt32(args[first + 3], INT16_MIN, INT16_MAX, numbers[2])) {
        return usageError(kDebugString);
    }
    const auto x = static_cast<std::int16_t>(numbers[0]);
    const auto y = static_cast<std::int16_t>(numbers[1]);
    const auto margin = static_cast<std::int16_t>(numbers[2]);
    const char* text = args[first + 2].c_str();
    std::int32_t result = 0;
    if (engine) {
        using dravel::fw::debug::DebugString;
        // Each class has its own preparation before drawing: the engine's is switched on, while
        // the game's needs its font table built. The quads are read only after drawLabel has
        // queued them.
        DebugString::setEnabled(true);
        result = DebugString::drawLabel(x, y, text, margin, 0, 0);
        printQuads(DebugString::quads(), DebugString::quadCount());
    } else {
        using mirel::app::debug::DebugString;
        DebugString::buildFontTable();
        result = DebugString::drawLabel(x, y, text, margin, 0, 0);
        printQuads(DebugString::quads(), DebugString::quadCount());
    }
    // The value returned by drawLabel is output only; it has no effect on the exit code.
    std::printf("return %d\n", result);
    return kExitOk;
}

void printPart(const char* name, const mirel::app::debug::DebugWindowPartsBase& part)
{
    std::printf("%s %d %d %d %d\n", name, part.x(), part.y(), part.width(), part.margin());
}

// Needs at least a title after the size; a selector without items is accepted. The numbers may be
// zero but not negative.
int runDebugWindow(const Arguments& args)
{
    std::int32_t width = 0;
    std::int32_t height = 0;
    if (args.size() < 4 || args[0] != "layout" || !parseInt32(args[1], 0, INT16_MAX, width) ||
        !parseInt32(args[2], 0, INT16_MAX, height)) {
        return usageError(kDebugWindow);
    }
    using namespace mirel::app::debug;
    // The drawing size is set before the selector is created, since the layout is read straight
    // after creation with no further step.
    DebugString::setDrawingSize(width, height);
    DebugMenuManager* menus = DebugMenuManager::create();
    // The first string is the title and the rest are the items: "layout 640 480 Menu A B" passes
    // Menu, A and B.
    DebugMenuSelector* selector = menus->createSelector(std::vector<std::string>(args.begin() + 3, args.end()));
    // The cast is unchecked and relies on the selector's child being a DebugWindowList.
    const auto* list = static_cast<const DebugWindowList*>(selector->child());
    printPart("title", *list->title());
    // Item numbers start at 1 and include the count itself, so the bounds differ from those of a
    // usual index loop.
    for (std::int32_t item = 1; item <= list->getItemCount(); ++item) {
        const std::string name = "item " + std::to_string(item);
        printPart(name.c_str(), *list->item(item));
    }
    // The selector is removed while its manager still exists. The list belongs to the selector's
    // tree, so it must not be used from here on.
    menus->remove(selector);
    DebugMenuManager::destroy();
    return kExitOk;
}

} // namespace
} // namespace dvtool
