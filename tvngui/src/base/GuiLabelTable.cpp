#include "tvn/gui/GuiLabelTable.h"

#include "tvn/gui/GuiNames.h"

namespace tvn::gui {
namespace {

// In GuiLabel order. None is longer than 15 bytes, so the ids equal their
// texts whatever the hash flag says.
constexpr std::array<const char*, GuiLabelTable::kLabelCount> kLabelTexts = {
    "in_start",       "out_start",       "in_startL2R",   "out_startL2R",
    "in_startR2L",    "out_startR2L",    "on_start",      "down_on_start",
    "down_start",     "off_start",       "off",           "disable",
    "over_start",     "select_start",    "select",        "com_in",
    "com_out",        "in_item_start",   "change_start",  "tvn_btnhit",
    "tvn_sliderhit",  "tvngui_itemview", "image",         "tvngui_canchor",
    "tvngui_back_w",  "tvngui_front_w",  "tvngui_back_b", "tvngui_back",
    "tvngui_front_c",
};

} // namespace

GuiLabelTable::GuiLabelTable(bool hashLongNames)
{
    rebuild(hashLongNames);
}

GuiLabelTable::~GuiLabelTable() = default;

void GuiLabelTable::rebuild(bool hashLongNames)
{
    for (std::size_t i = 0; i < kLabelCount; ++i) {
        ids_[i] = makeQID(kLabelTexts[i], hashLongNames);
    }
}

} // namespace tvn::gui
