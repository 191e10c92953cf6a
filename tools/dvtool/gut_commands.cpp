// dvtool gut: loads a layout document (.gut/.xml or .gutb) as the GUI does and
// prints its entries, so the two forms of one layout can be compared line by
// line. dvtool gutvalue: reads one text with a typed layout reader.
#include <tinyxml2.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Command.h"
#include "../../tvngui/src/gut/GutDocument.h"

namespace dvtool {
namespace {

// Provides two commands around GutDocument. One loads a file and prints its entries, walking
// sibling and child links with an explicit stack. The other wraps a text in a temporary
// one-element file, loads it through the same document class and hands the first entry to a reader
// picked by name from a table. In both, a failed load prints its numeric result to stdout and
// gives a failing exit code.
int runGut(const Arguments& args);
int runGutValue(const Arguments& args);

const Command kGut{"gut", "FILE",
                   "loads the layout FILE by its extension and prints one line per entry in pre-order: depth, "
                   "name, text or \"-\", value key, sibling distance, first-child distance, attributes",
                   runGut};
const RegisterCommand kRegisterGut(kGut);

const Command kGutValue{"gutvalue", "READER TEXT",
                        "reads TEXT as a layout element's value with one typed reader (string, int, float, bool, "
                        "color, anchor, easing, inputbits, inputcode, style, showhide, direction, maskmode, "
                        "horizontal, flagword) and prints the result; the readers' default is -1, false or 00 00 00",
                        runGutValue};
const RegisterCommand kRegisterGutValue(kGutValue);

using Reader = std::function<void(const tvn::gui::GutElement&)>;

// Shown when a numeric reader falls back to its default, so a text that really reads as -1 prints
// the same. The inputbits reader uses 0 instead, and maskmode and flagword take no default.
constexpr std::int32_t kDefaultNumber = -1;

void printNumber(std::int32_t value)
{
    std::printf("%d\n", value);
}

void printBool(bool value)
{
    std::printf("%s\n", value ? "true" : "false");
}

// Maps the READER argument to a function that reads the element and prints the result in a form
// suited to its type.
const std::map<std::string, Reader>& readers()
{
    using tvn::gui::GutElement;
    // Static, so each call returns the same map. runGutValue depends on this: it compares an
    // iterator from one call with the end() of another.
    static const std::map<std::string, Reader> table{
        {"string", [](const GutElement& e) { std::printf("%s\n", e.getString()); }},
        {"int", [](const GutElement& e) { printNumber(e.getInt(kDefaultNumber)); }},
        {"float", [](const GutElement& e) { std::printf("%g\n", e.getFloat(kDefaultNumber)); }},
        {"bool", [](const GutElement& e) { printBool(e.getBool(false)); }},
        {"color",
         [](const GutElement& e) {
             const tvn::gui::GutColorBytes c = e.getColor({0, 0, 0});
             std::printf("%02x %02x %02x\n", c[0], c[1], c[2]);
         }},
        {"anchor", [](const GutElement& e) { printNumber(e.getAnchor(kDefaultNumber)); }},
        {"easing", [](const GutElement& e) { printNumber(e.getEasing(kDefaultNumber)); }},
        {"inputbits", [](const GutElement& e) { std::printf("0x%08x\n", static_cast<unsigned>(e.getInputBits(0))); }},
        {"inputcode", [](const GutElement& e) { printNumber(e.getInputCode(kDefaultNumber)); }},
        {"style", [](const GutElement& e) { printNumber(e.getShowHideStyle(kDefaultNumber)); }},
        {"showhide", [](const GutElement& e) { printNumber(e.getTransitionType(kDefaultNumber)); }},
        {"direction", [](const GutElement& e) { printNumber(e.getDirection(kDefaultNumber)); }},
        {"maskmode", [](const GutElement& e) { printNumber(e.getMaskMode()); }},
        {"horizontal", [](const GutElement& e) { printBool(e.isHorizontal(false)); }},
        {"flagword", [](const GutElement& e) { printBool(e.matchesFlagWord()); }},
    };
    return table;
}

// Walks with its own stack: a binary file may nest as deep as it has elements.
void printEntries(const tvn::gui::GutElement* first)
{
    // Each slot holds the next entry to visit at its depth, so the stack grows with nesting and
    // not with the number of siblings.
    std::vector<const tvn::gui::GutElement*> pending{first};
    while (!pending.empty()) {
        const tvn::gui::GutElement* e = pending.back();
        // A null is the end of a sibling list, or a child list that was empty. Dropping it returns
        // the walk to the level above; a null first entry prints nothing at all.
        if (e == nullptr) {
            pending.pop_back();
            continue;
        }
        const char* text = e->getText();
        // The depth is the stack size less one, so top-level entries print 0. It has to be read
        // before the child is pushed below.
        std::printf("%zu %s %s %08x %u %u", pending.size() - 1, e->getName(), text != nullptr ? text : "-",
                    e->getValueKey(), e->getSiblingDistance(), static_cast<unsigned>(e->getFirstChildDistance()));
        for (const tvn::gui::GutAttribute* a = e->getAttributes(); a != nullptr; a = a->getNext()) {
            std::printf(" %s=%s", a->getName(), a->getValue());
        }
        std::printf("\n");
        // The slot moves on to the sibling before the child goes on top, so the children are
        // printed first and the sibling follows once they run out. For A with child B and sibling
        // C, the stack after A is [C, B], after B it is [C, null, null], and two pops lead to C at
        // depth 0.
        pending.back() = e->getNextSibling();
        pending.push_back(e->getFirstChild());
    }
}

int runGut(const Arguments& args)
{
    if (args.size() != 1) {
        return usageError(kGut);
    }
    attachStderrSink();
    tvn::gui::GutDocument document;
    const int result = document.load(args[0].c_str(), true);
    if (result != tvn::gui::GutDocument::kSuccess) {
        std::printf("load error %d\n", result);
        return kExitFailed;
    }
    printEntries(document.getFirstEntry());
    return kExitOk;
}

// The text goes into a one-element layout file, loaded the way the GUI loads
// layouts, so the reader sees a real document element.
int runGutValue(const Arguments& args)
{
    if (args.size() != 2) {
        return usageError(kGutValue);
    }
    // Looked up before the temporary file is made, so an unknown name leaves nothing on disk.
    const auto reader = readers().find(args[0]);
    if (reader == readers().end()) {
        return failure("unknown reader " + args[0]);
    }
    attachStderrSink();
    // An empty TMPDIR is treated like an unset one; otherwise the path would start at the root
    // directory.
    const char* folder = std::getenv("TMPDIR");
    std::string path = std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") + "/gutvalue-XXXXXX.gut";
    // Replaces the six X characters in place, so path then holds the real name. The 4 is the
    // length of ".gut", which must stay at the end because the document is loaded by extension.
    const int descriptor = mkstemps(path.data(), 4);
    if (descriptor < 0) {
        return failure("cannot make a temporary layout file");
    }
    ::close(descriptor);
    tinyxml2::XMLDocument xml;
    // Setting the value as element text lets tinyxml2 escape characters such as < and & when it
    // saves, so they are stored as text and not as markup.
    xml.InsertEndChild(xml.NewElement("Value"))->ToElement()->SetText(args[1].c_str());
    tvn::gui::GutDocument document;
    const bool saved = xml.SaveFile(path.c_str()) == tinyxml2::XML_SUCCESS;
    // A failed save skips the load and is reported with the file-read error code. The file is
    // removed before the result is checked, so success and failure both clean it up.
    const int result = saved ? document.load(path.c_str(), true) : tvn::gui::GutDocument::kFileReadError;
    ::unlink(path.c_str());
    if (result != tvn::gui::GutDocument::kSuccess) {
        std::printf("load error %d\n", result);
        return kExitFailed;
    }
    // Works from the loaded document; the file itself is already gone by now.
    reader->second(*document.getFirstEntry());
    return kExitOk;
}

} // namespace
} // namespace dvtool
