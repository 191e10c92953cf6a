/*
 * Notes the teardown of each property table under a readable name; kind_ indexes the name list, so
 * the names must stay in the order of the kinds.
 */
#include "tvn/gui/GuiPropertyTable.h"

#include <array>

#include "../manager/GuiTeardownLog.h"

namespace tvn::gui {
namespace {

constexpr std::array<const char*, GuiPropertyTable::kKindCount> kKindNames = {
    "table base node",
    "table text node",
    "table movie node",
    "table gauge",
    "table list",
    "table log",
    "table scroll bar",
    "table scroll view",
};

} // namespace

GuiPropertyTable::~GuiPropertyTable()
{
    noteTeardown(kKindNames[static_cast<std::size_t>(kind_)]);
}

} // namespace tvn::gui
