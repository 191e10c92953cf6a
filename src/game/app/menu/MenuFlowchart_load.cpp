// The layout walk of the flowchart's worker: the named nodes, the day
// columns, the branch and line nodes of each link, the button of each read
// bit and the record of each scene button.
#include "game/app/menu/MenuFlowchart.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "dravel/fw/util/Assert.h"
#include "game/app/gamedata/GameDataUtil.h"
#include "game/app/menu/FlowchartKeys.h"
#include "game/app/view/LayoutNodes.h"
#include "game/app/menu/MenuFlowchart_local.h"
#include "game/app/timeline/FlowSceneOrder.h"
#include "game/app/util/DebugAssert.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/IGuiNode.h"
#include "tvn/gui/IGuiScrollviewComponent.h"

namespace mirel::app::menu {
namespace {

using flowchartlocal::below;
using flowchartlocal::forEachBelow;
using flowchartlocal::kIconStatusLimit;
using tvn::gui::GuiNode;

constexpr std::int32_t kLabelledDays = 16;
constexpr std::int32_t kRouteGuides = 4;
// Scene centres are stored as integers on a scale where the chart's longer side is 65536 units.
constexpr float kChartUnits = 65536.0f;
// Matched to routeLabels_ by position, so the order counts and the table needs at least as many
// names as that array has slots.
constexpr const char* kRouteLabelNames[] = {"route_zym", "route_corvane", "route_lisset", "route_prologue"};

std::string_view nameOf(const GuiNode& node)
{
    return node.getName().c_str();
}

// Keeps the divisor in chartUnits() away from zero when a layout node reports no size.
float atLeastOne(float size)
{
    return size <= 0.01f ? 1.0f : size;
}

// Takes the middle of the node, scales it and clears the lowest bit, so results are even. Position
// 90 and size 20 on a chart of 1000 give 100 * 65536 / 1000 = 6553.6, cut to 6553 and stored as
// 6552.
std::int32_t chartUnits(float position, float size, float chartSize)
{
    const auto units = static_cast<std::int32_t>((position + size * 0.5f) * kChartUnits / chartSize);
    return units & ~std::int32_t{1};
}

} // namespace

// Rebuilds the chart's tables from the layout. The steps depend on one another: named nodes first,
// then line and branch nodes, then the scene records, then the corrections from the offset table.
void MenuFlowchart::loadFlowData()
{
    menuRoot_ = findChild("menu_root");
    scrollView_ = below(menuRoot_, "slv_flowchart");
    tvn::gui::IGuiScrollviewComponent* scroll = scrollView_ != nullptr ? scrollView_->asScrollviewFace() : nullptr;
    tvn::gui::IGuiNode* view = scroll != nullptr ? scroll->getView() : nullptr;
    content_ = view != nullptr ? view->getNode() : nullptr;
    flwData_ = below(content_, "flw_data");
    // Returns before anything is cleared, so a layout without these nodes leaves the earlier
    // tables as they were.
    if (content_ == nullptr || flwData_ == nullptr) {
        return;
    }
    flowData_->clear();
    lineNodes_.clear();
    routeLineNodes_.clear();
    dayLineNodes_.clear();
    iconNodes_.clear();
    std::fill(nodeByBit_.begin(), nodeByBit_.end(), nullptr);
    branchNodes_.fill(nullptr);
    // The links themselves stay, because linkMap_ refers to them by index; only the nodes of the
    // previous walk are removed.
    for (LinkEntry& link : links_) {
        link.nodeCount = 0;
        link.nodes.fill(nullptr);
    }
    findNamedNodes(*scrollView_, *content_);
    forEachBelow(*flwData_, [this](GuiNode& node) { registerLineNode(node); });
    // Needs the branch slots that registerLineNode() has just filled. Run earlier, it would find
    // them empty.
    attachBranchNodes();
    indexSceneButtons(*content_);

    GuiNode* chart = below(flwMain_, "flw_data");
    // The size comes from the node below flwMain_ if there is one, otherwise from flwData_. This
    // is why findNamedNodes() has to run before it.
    const tvn::gui::IGuiNode::Pair size = (chart != nullptr ? chart : flwData_)->getSize();
    // Both axes are divided by the longer side, which keeps the proportions: on a 2000 by 1000
    // chart, y values reach about half the scale.
    const float chartSize = std::max(atLeastOne(size[0]), atLeastOne(size[1]));
    forEachBelow(*flwData_, [this, chartSize](GuiNode& node) {
        if (node.asButtonFace() != nullptr) {
            registerSceneNode(node, chartSize);
        }
    });
    // Has to follow the registration, which writes a default dayOffset into each record and would
    // overwrite these values.
    for (const flowtables::DayOffsetRow& row : flowtables::FLOW_DAY_OFFSET_TABLE) {
        if (SceneEntry* entry = flowData_->at(row.route, row.day, row.index)) {
            entry->dayOffset = row.offset;
        }
    }
    forEachBelow(*scrollView_, [this](GuiNode& node) {
        if (flowkeys::isLineNodeName(nameOf(node))) {
            lineNodes_.push_back(&node);
        }
    });
}

// Fills the node fields by name. A missing day or guide line stays null in its column and is left
// out of the flat lists, so those lists hold no null pointers.
void MenuFlowchart::findNamedNodes(GuiNode& scroll, GuiNode& content)
{
    menuInfo_ = findChild("menu_info");
    info_ = below(menuInfo_, "info");
    infoMessage_ = below(menuInfo_, "txt_msg");
    infoTitle_ = below(menuInfo_, "txt_title");
    focusWin_ = findChild("focus_win");
    // The same name occurs twice: the outer node is the window that gets positioned, and this one
    // is found beneath it.
    focusFrame_ = below(focusWin_, "focus_win");
    cursor_ = below(focusWin_, "cursor");
    iconWindow_ = below(focusWin_, "icon_wn");
    dayText_ = below(&content, "day_text");
    flwMain_ = below(&content, "flw_main");
    flowchart_ = below(&content, "flowchart");
    scrollDummy_ = below(flowchart_, "scroll_dummy");
    route_ = below(&content, "route");
    for (std::int32_t d = 0; d < kLabelledDays; ++d) {
        DayColumn& column = dayColumns_[static_cast<std::size_t>(d)];
        // The two names are padded differently: day 3 is "day_line3" here but "day03" for its
        // label.
        column.dayLine = below(flwMain_, view::layoutnodes::numbered("day_line%d", d).c_str());
        if (column.dayLine != nullptr) {
            dayLineNodes_.push_back(column.dayLine);
        }
        column.dayLabel = below(dayText_, view::layoutnodes::numbered("day%02d", d).c_str());
        for (std::int32_t r = 0; r < kRouteGuides; ++r) {
            char name[24];
            // The route is always the single last digit, so names stay unique: day 1 with route 2
            // is "route_line12", and day 12 with route 3 is "route_line123".
            std::snprintf(name, sizeof name, "route_line%d%d", static_cast<int>(d), static_cast<int>(r));
            GuiNode*& guide = column.routeLines[static_cast<std::size_t>(r)];
            guide = below(&scroll, name);
            if (guide != nullptr) {
                routeLineNodes_.push_back(guide);
            }
        }
    }
    for (std::size_t r = 0; r < routeLabels_.size(); ++r) {
        routeLabels_[r] = below(route_, kRouteLabelNames[r]);
    }
}

void MenuFlowchart::appendLinkNode(LinkEntry& link, GuiNode* node)
{
    // A link with no room left drops the node after the assertion, so the array is never written
    // past its end.
    if (link.nodeCount >= flowtables::FLOW_LINK_NODE_MAX) {
        DRAVEL_ASSERT(false);
        return;
    }
    link.nodes[static_cast<std::size_t>(link.nodeCount++)] = node;
}

void MenuFlowchart::registerLineNode(GuiNode& node)
{
    const std::string_view name = nameOf(node);
    if (name.substr(0, 2) == "br") {
        const std::int32_t brindex = flowkeys::branchNumber(name);
        constexpr std::int32_t LINE_BRANCH_MAX = flowtables::LINE_BRANCH_MAX;
        // The assertion reports a number that is too high; the test below still keeps it out of
        // the array where assertions do nothing.
        DRAVEL_ASSERT(brindex < LINE_BRANCH_MAX);
        // A negative number ("br-1") is no slot either.
        if (brindex >= 0 && brindex < LINE_BRANCH_MAX) {
            branchNodes_[static_cast<std::size_t>(brindex)] = &node;
        }
    }
    // Not an alternative to the branch test: a node whose name starts with "br" is also added to a
    // link if the map lists it.
    if (const auto found = linkMap_.find(name); found != linkMap_.end()) {
        appendLinkNode(links_[found->second], &node);
    }
}

void MenuFlowchart::attachBranchNodes()
{
    for (std::size_t row = 0; row < links_.size(); ++row) {
        // Row numbers of the link table serve as indexes into links_, so both must have the same
        // order and links_ must not be the longer one.
        const auto found = branchMap_.find(flowtables::FLOW_LINK_TABLE[row]);
        if (found == branchMap_.end()) {
            continue;
        }
        for (const std::int16_t number : {found->second->first, found->second->second}) {
            // A number without a node is skipped, so a link gets none, one or two branch nodes
            // after its line nodes.
            if (GuiNode* branch = branchNode(number)) {
                appendLinkNode(links_[row], branch);
            }
        }
    }
}

void MenuFlowchart::indexSceneButtons(GuiNode& content)
{
    forEachBelow(content, [this](GuiNode& node) {
        if (node.asButtonFace() == nullptr) {
            return;
        }
        const std::int32_t bit = flowkeys::sceneNumberOfName(nameOf(node));
        if (bit >= 0) {
            // If two buttons give the same number, the one visited later replaces the earlier.
            nodeByBit_[static_cast<std::size_t>(bit)] = &node;
        }
    });
}

void MenuFlowchart::registerSceneNode(GuiNode& button, float chartSize)
{
    const orlet::OlQID key = button.getName();
    if (nameOf(button).empty()) {
        return;
    }
    const flowkeys::SceneNumbers scene = flowkeys::parseSceneKey(key.c_str());
    // Buttons that are not scenes are expected among these nodes and are skipped without an
    // assertion.
    if (scene.anyNegative()) {
        return;
    }
    // A key past the records ("99day_9route_99") would be filed over another
    // scene's record or past the last one.
    if (!scene.inChart()) {
        DRAVEL_ASSERT(false);
        return;
    }
    flowData_->noteSeen(scene.route, scene.day, scene.index);
    SceneEntry& entry = *flowData_->at(scene.route, scene.day, scene.index);
    entry.padOverride.fill(nullptr);
    entry.hasPadOverride = false;
    for (const flowtables::PadLinkRow& row : flowtables::FLOW_PAD_LINK_TABLE) {
        if (nameOf(button) != row.scene) {
            continue;
        }
        for (std::size_t side = 0; side < row.neighbours.size(); ++side) {
            // An empty name means no override for that side, which stays null while the other
            // sides may be set.
            if (row.neighbours[side][0] != '\0') {
                entry.padOverride[side] = flowData_->find(row.neighbours[side]);
                entry.hasPadOverride = true;
            }
        }
    }
    // A negative index is raised to 0, so such a scene shares the first place in the order.
    entry.orderIndex = std::max(timeline::flowSceneIndex(nameOf(button)), 0);
    entry.registered = true;
    entry.node = &button;
    entry.open = false;
    const tvn::gui::IGuiNode::Pair position = button.getPosition();
    const tvn::gui::IGuiNode::Pair size = button.getSize();
    entry.centerX = chartUnits(position[0], size[0], chartSize);
    entry.centerY = chartUnits(position[1], size[1], chartSize);
    entry.route = scene.route;
    entry.day = scene.day;
    entry.index = scene.index;
    entry.key = key;
    constexpr std::int32_t kOffsetFromDay = 10;
    // On route 0, day 10 gives 0 and day 11 gives 1; other routes start at 0. The offset table may
    // replace this value afterwards.
    entry.dayOffset = scene.route == 0 && scene.day > kOffsetFromDay ? 1 : 0;

    const auto row = gamedata::GameDataUtil::findTimelineData(key.c_str());
    entry.iconIndex = -1;
    // A scene without timeline data is reported but stays registered, with -1 as its icon index.
    if (row == nullptr) {
        debug::DebugAssert::assertFailed(__FILE__, __LINE__, "timeline_->getData(key) != nullptr");
        debug::DebugAssert::assertFailed(__FILE__, __LINE__, "false");
    } else if (row->status() < kIconStatusLimit) {
        if (GuiNode* icon = below(&button, "icon")) {
            iconNodes_.push_back(icon);
            entry.iconIndex = row->status();
        } else {
            debug::DebugAssert::assertFailed(__FILE__, __LINE__, "false");
        }
    }
    if (GuiNode* closed = below(&button, "img_close")) {
        closed->hide(true);
    }
}

} // namespace mirel::app::menu
