// dvtool gui: the GUI framework's file functions, UTF-8 text helpers and
// texture files and numerical nodes from the command line. "cat" reads a
// file through the built-in file access and gui_fread (4,096-byte elements,
// then the tail byte by byte) to stdout; "texture" is in
// guitexture_commands.cpp, "number" in guinumber_commands.cpp, "types" and
// "tree" in guielements_commands.cpp.
#include <climits>
#include <cstdint>
#include <cstdio>
#include <string>

#include "Command.h"
#include "NumberArgs.h"
#include "guielements_commands.h"
#include "guinumber_commands.h"
#include "guitexture_commands.h"
#include "../../tvngui/src/file/GuiFileFunctions.h"
#include "../../tvngui/src/text/Utf8Text.h"

namespace dvtool {
namespace {

// Sends the first word after "gui" to its handler. "cat" and "utf8" are carried out here, on top
// of the GUI library's file and text functions. The other handlers get the full argument list,
// subcommand name included, together with kGuiCommand.
int runGuiCommand(const Arguments& args);

const Command kGuiCommand{"gui",
                          "cat FILE | utf8 length TEXT | utf8 substr FIRST COUNT TEXT | utf8 split DELIMITER TEXT | "
                          "texture --root R [--lang N] [--level L] [--variant V] NAME | "
                          "number [--figures F] [--zero-padding] (value N | text TEXT | fraction A B | "
                          "separated STYLE N | price CURRENCY VALUE) | types | tree --root R --layer NAME",
                          "cat writes FILE's bytes as the GUI's file functions read them; utf8 prints a text's "
                          "character count (0 when invalid), COUNT characters from character FIRST (-1: to the end), "
                          "or the pieces between the delimiters, one a line; texture loads R/textures/NAME as an "
                          "image asset for language index N, resolution level L and texture variant V and prints "
                          "the file used, its scale, variant, kind and size; number prints a numerical node's text "
                          "after one setter, with F figures and zero padding; types prints the element factory's type "
                          "names with their keys; tree prints the nodes of layer NAME of the GUI root R pre-order "
                          "with their kinds",
                          runGuiCommand};
const RegisterCommand kRegisterGuiCommand(kGuiCommand);

constexpr std::size_t kCatBlock = 4096;

// Copies in two passes, whole blocks first and then single bytes, so that both ways of calling
// gui_fread are used. The exit code covers the writing as well as the opening.
int runGuiCat(const std::string& path)
{
    const tvn::gui::GuiFileHandle file(tvn::gui::gui_fopen(path.c_str(), "rb"));
    if (file == nullptr) {
        return failure("cannot read " + path);
    }
    char block[kCatBlock];
    bool written = true;
    // One element is a full block, so a result of 1 means 4,096 bytes are ready. A file of 10,000
    // bytes gives two such blocks, 8,192 bytes.
    while (tvn::gui::gui_fread(block, kCatBlock, 1, file.get()) == 1) {
        // Once a write fails, `written` stays false and the && skips further writes, while the
        // reading goes on to the end.
        written = written && std::fwrite(block, kCatBlock, 1, stdout) == 1;
    }
    // With elements of one byte the result is the number of bytes read, so a short last read is
    // written at its true length.
    for (std::size_t got = 0; (got = tvn::gui::gui_fread(block, 1, kCatBlock, file.get())) != 0;) {
        written = written && std::fwrite(block, 1, got, stdout) == got;
    }
    // stdout is buffered, so a write error may show only at the flush. The flush comes first in
    // the condition and so runs even after a failed write.
    if (std::fflush(stdout) != 0 || !written) {
        return failure("cannot write to stdout");
    }
    return kExitOk;
}

int runGuiUtf8(const Arguments& args)
{
    // args[0] is "utf8" itself, so the counts here are one more than the words the subcommand
    // takes.
    if (args.size() == 3 && args[1] == "length") {
        std::printf("%zu\n", tvn::gui::utf8Length(args[2]));
        return kExitOk;
    }
    std::int32_t first = 0;
    std::int32_t count = 0;
    // The numbers are parsed only once the word count and the name match, and a bad number falls
    // through to the usage error. The full 32-bit range is let in so that negative values such as
    // a COUNT of -1 reach utf8Substr.
    if (args.size() == 5 && args[1] == "substr" && parseInt32(args[2], INT32_MIN, INT32_MAX, first) &&
        parseInt32(args[3], INT32_MIN, INT32_MAX, count)) {
        std::printf("%s\n", tvn::gui::utf8Substr(args[4], first, count).c_str());
        return kExitOk;
    }
    if (args.size() == 4 && args[1] == "split") {
        // The command line has the delimiter before the text, while splitString takes the text
        // first. An empty piece prints as an empty line.
        for (const std::string& piece : tvn::gui::splitString(args[3], args[2])) {
            std::printf("%s\n", piece.c_str());
        }
        return kExitOk;
    }
    return usageError(kGuiCommand);
}

int runGuiCommand(const Arguments& args)
{
    if (args.size() == 2 && args[0] == "cat") {
        return runGuiCat(args[1]);
    }
    if (!args.empty() && args[0] == "utf8") {
        return runGuiUtf8(args);
    }
    if (!args.empty() && args[0] == "texture") {
        return runGuiTexture(args, kGuiCommand);
    }
    if (!args.empty() && args[0] == "number") {
        return runGuiNumber(args, kGuiCommand);
    }
    if (!args.empty() && args[0] == "types") {
        return runGuiTypes(args, kGuiCommand);
    }
    if (!args.empty() && args[0] == "tree") {
        return runGuiTree(args, kGuiCommand);
    }
    return usageError(kGuiCommand);
}

} // namespace
} // namespace dvtool
