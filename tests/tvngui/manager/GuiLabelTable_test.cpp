/*
 * Checks that tested labels keep the ids of their fixed texts whether or not long names are
 * hashed, and that a table rebuilt by the manager carries its timings over.
 */
#include <gtest/gtest.h>

#include "GuiManagerTestSeam.h"
#include "tvn/gui/GuiLabelTable.h"

namespace {

using orlet::OlQID;
using tvn::gui::GuiLabel;
using tvn::gui::GuiLabelTable;

TEST(GuiLabelTable, IdsAreTheirTextsWithEitherHashFlag)
{
    for (bool hash : {false, true}) {
        const GuiLabelTable table(hash);
        EXPECT_EQ(table.get(GuiLabel::InStart), OlQID("in_start"));
        EXPECT_EQ(table.get(GuiLabel::ButtonHit), OlQID("tvn_btnhit"));
        EXPECT_EQ(table.get(GuiLabel::ItemView), OlQID("tvngui_itemview")) << "15 bytes: never hashed";
        EXPECT_EQ(table.get(GuiLabel::FrontCatcher), OlQID("tvngui_front_c"));
    }
    const GuiLabelTable table(false);
    EXPECT_FLOAT_EQ(table.getTransitionTime(), 0.2f);
    EXPECT_FLOAT_EQ(table.getTouchThreshold(), 20.0f);
    EXPECT_FLOAT_EQ(table.getLongPressTime(), 2.0f);
}

TEST(GuiLabelTable, RebuildKeepsTheTimings)
{
    dravel::test::ManagerPtr manager = dravel::test::makeInitializedManager();
    // Set before the rebuild and different from the default of 2.0, so a rebuild that fell back to
    // defaults would show. The other two timings are expected at their defaults.
    manager->setLongPressTime(0.75f);
    manager->setHashLongNames(true); // rebuilds the table

    const GuiLabelTable& table = manager->getLabelTable();
    EXPECT_FLOAT_EQ(table.getLongPressTime(), 0.75f);
    EXPECT_FLOAT_EQ(table.getTransitionTime(), 0.2f);
    EXPECT_FLOAT_EQ(table.getTouchThreshold(), 20.0f);
    EXPECT_EQ(table.get(GuiLabel::BackLabel), OlQID("tvngui_back"));
}

} // namespace
