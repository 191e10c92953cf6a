#pragma once
// The flowchart's compiled-in chart: its limits, the lines between scenes,
// the branch pieces a line names, the fixed pad neighbours and the day
// offsets. The link and branch rows are chart content written by
// tools/mkflowchart (FlowchartChartRows.cpp); they must match the chart
// layouts the same tool writes.
#include <array>
#include <cstddef>
#include <cstdint>

namespace mirel::app::menu::flowtables {

constexpr std::int32_t FLOW_ROUTE_MAX = 5;
constexpr std::int32_t FLOW_DAY_MAX = 17;
constexpr std::int32_t FLOW_INDEX_MAX = 43;
constexpr std::int32_t LINE_BRANCH_MAX = 160;
constexpr std::int32_t FLOW_LINK_NODE_MAX = 6;
// Read-bit index = ((route << 5) | day) << 6 | index, below this.
constexpr std::int32_t kReadBitRange = 0x4000;

constexpr std::size_t kLinkCount = 843;
constexpr std::size_t kBranchCount = 333;
constexpr std::size_t kPadLinkCount = 15;
constexpr std::size_t kDayOffsetCount = 10;

// A link's branch pieces; -1 for none.
struct BranchRow {
    const char* link;
    std::int16_t first;
    std::int16_t second;
};

// Pad neighbours fixed where the geometric search would pick the wrong
// scene; an empty text is none.
struct PadLinkRow {
    const char* scene;
    std::array<const char*, 4> neighbours; // up, down, left, right
};

struct DayOffsetRow {
    std::int32_t route;
    std::int32_t day;
    std::int32_t index;
    std::int32_t offset;
};

extern const std::array<const char*, kLinkCount> FLOW_LINK_TABLE;
extern const std::array<BranchRow, kBranchCount> FLOW_BRANCH_TABLE;
extern const std::array<PadLinkRow, kPadLinkCount> FLOW_PAD_LINK_TABLE;
extern const std::array<DayOffsetRow, kDayOffsetCount> FLOW_DAY_OFFSET_TABLE;

} // namespace mirel::app::menu::flowtables
