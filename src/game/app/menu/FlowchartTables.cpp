/*
 * Holds two of the flowchart's constant tables, the fixed pad neighbours and the day offsets, as
 * plain data that other code looks up by scene.
 */
#include "game/app/menu/FlowchartTables.h"

namespace mirel::app::menu::flowtables {

// Rows are in no sorted order, so a lookup cannot use binary search. Links need not be mutual: up
// from "09day_0route_07" leads to "09day_1route_08", whose down leads to "09day_0route_05". The
// row count must equal kPadLinkCount; a shorter list still compiles and leaves rows with null
// texts.
const std::array<PadLinkRow, kPadLinkCount> FLOW_PAD_LINK_TABLE = {{
    {"03day_2route_11", {"03day_0route_00", "", "02day_0route_12", "03day_2route_00"}},
    {"00day_3route_03", {"", "02day_0route_08", "00day_3route_02", "02day_1route_09"}},
    {"02day_1route_09", {"", "02day_0route_17", "00day_3route_03", "02day_1route_10"}},
    {"02day_0route_07", {"02day_0route_06", "02day_0route_12", "", "03day_0route_00"}},
    {"05day_0route_12", {"05day_1route_13", "05day_2route_00", "04day_0route_14", "05day_0route_00"}},
    {"08day_0route_15", {"08day_1route_07", "08day_2route_26", "06day_0route_27", "08day_0route_00"}},
    {"08day_1route_07", {"", "08day_0route_15", "07day_1route_06", "08day_1route_08"}},
    {"08day_1route_11", {"", "08day_2route_27", "08day_1route_10", "09day_1route_06"}},
    {"08day_0route_14", {"08day_1route_10", "08day_2route_13", "08day_0route_17", "09day_0route_00"}},
    {"09day_0route_07", {"09day_1route_08", "09day_2route_08", "09day_0route_05", "10day_0route_00"}},
    {"10day_0route_00", {"10day_1route_00", "10day_2route_06", "09day_0route_07", "10day_0route_16"}},
    {"09day_1route_08", {"", "09day_0route_05", "09day_1route_04", "10day_1route_00"}},
    {"15day_0route_00", {"", "15day_2route_22", "14day_0route_17", "16day_4route_00"}},
    {"16day_4route_00", {"", "16day_2route_01", "15day_0route_00", ""}},
    {"10day_0route_14", {"10day_0route_13", "11day_2route_07", "10day_0route_12", "11day_0route_13"}},
}};

// The route comes first here, while scene keys put the day first: the first row is scene
// "10day_0route_06" with offset 1. A list shorter than kDayOffsetCount would be padded with zero
// rows, which read as scene 0, 0, 0.
const std::array<DayOffsetRow, kDayOffsetCount> FLOW_DAY_OFFSET_TABLE = {{
    {0, 10, 6, 1},
    {0, 10, 7, 1},
    {0, 10, 8, 1},
    {0, 10, 9, 1},
    {0, 10, 10, 1},
    {0, 10, 11, 1},
    {0, 10, 12, 1},
    {0, 10, 13, 1},
    {0, 10, 14, 1},
    {0, 10, 21, 1},
}};

} // namespace mirel::app::menu::flowtables
