// dvtool gut: loads a layout document (.gut/.xml or .gutb) as the GUI does and
// prints its entries, so the two forms of one layout can be compared line by
// line.
#include <cstdio>
#include <string>
#include <vector>

#include "Command.h"
#include "tvn/gui/GutDocument.h"

namespace dvtool {
namespace {

int runGut(const Arguments& args);

const Command kGut{"gut", "FILE",
                   "loads the layout FILE by its extension and prints one line per entry in pre-order: depth, "
                   "name, text or \"-\", value key, sibling distance, first-child distance, attributes",
                   runGut};
const RegisterCommand kRegisterGut(kGut);

// Walks with its own stack: a binary file may nest as deep as it has elements.
void printEntries(const tvn::gui::GutElement* first)
{
    std::vector<const tvn::gui::GutElement*> pending{first};
    while (!pending.empty()) {
        const tvn::gui::GutElement* e = pending.back();
        if (e == nullptr) {
            pending.pop_back();
            continue;
        }
        const char* text = e->getText();
        std::printf("%zu %s %s %08x %u %u", pending.size() - 1, e->getName(), text != nullptr ? text : "-",
                    e->getValueKey(), e->getSiblingDistance(), static_cast<unsigned>(e->getFirstChildDistance()));
        for (const tvn::gui::GutAttribute* a = e->getAttributes(); a != nullptr; a = a->getNext()) {
            std::printf(" %s=%s", a->getName(), a->getValue());
        }
        std::printf("\n");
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

} // namespace
} // namespace dvtool
