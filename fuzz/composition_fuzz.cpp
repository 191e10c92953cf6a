// Reads arbitrary bytes as both composition files (colour and font sets)
// through an in-memory file access, checks what every stored set must hold
// (a label, the id 1 + its index in 8 bits), then loads them into a GUI
// manager and re-applies the first set's group from the last set's values
// and back.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "../tvngui/src/composition/CompositionReader.h"
#include "GuiInputAccess.h"
#include "../tvngui/src/file/GuiFileAccess.h"
#include "tvn/gui/GuiManager.h"
#include "tvn/gui/GuiServices.h"

namespace {

// Every stored set has a label and the id 1 + its index, in 8 bits.
template <class Set>
void checkSets(const std::vector<Set>& sets)
{
    for (std::size_t i = 0; i < sets.size(); ++i) {
        if (sets[i].label.empty() || sets[i].id != static_cast<std::uint8_t>(i + 1)) {
            std::abort();
        }
    }
}

struct TerminateCompositionManager {
    void operator()(tvn::gui::GuiManager* manager) const { manager->terminate(); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    GuiInputAccess input(data, size);
    tvn::gui::GuiFileAccess::install(&input);
    {
        std::vector<tvn::gui::GuiColorSet> colors;
        tvn::gui::readCompositionColors("/fuzz/font/CompositionColor.cfg", colors);
        checkSets(colors);
        std::vector<tvn::gui::GuiFontSet> fonts;
        tvn::gui::readCompositionFonts("/fuzz/font/CompositionFont.cfg", fonts,
                                       [&fonts](const tvn::gui::GuiFontSet& set) { fonts.push_back(set); });
        checkSets(fonts);

        std::unique_ptr<tvn::gui::GuiManager, TerminateCompositionManager> manager(new tvn::gui::GuiManager());
        manager->initialize(0);
        manager->loadCompositionConfig("/fuzz");
        const std::string firstColor = colors.empty() ? "" : colors.front().label;
        const std::string lastColor = colors.empty() ? "" : colors.back().label;
        const std::string firstFont = fonts.empty() ? "" : fonts.front().label;
        const std::string lastFont = fonts.empty() ? "" : fonts.back().label;
        // The manager read the same sets.
        if ((manager->findNamedEntry(firstColor) == nullptr) != colors.empty() ||
            (manager->findFontSet(firstFont) == nullptr) != fonts.empty()) {
            std::abort();
        }
        manager->applyColorSet(firstColor, lastColor);
        manager->applyColorSet(lastColor, firstColor);
        manager->applyFontSet(firstFont, lastFont);
        manager->applyFontSet(lastFont, firstFont);
    }
    tvn::gui::GuiFileAccess::install(nullptr);
    return 0;
}
