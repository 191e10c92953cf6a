// The flowchart's zoom and scrolling: zoom steps between the configured
// scales over the configured time, the rescaling of the chart's containers,
// labels, cursor and lines (thin lines stay thin on screen), the scroll that
// keeps the current scene in sight, and the day and route labels stuck to
// the view's top and left edges.
#include "game/app/menu/MenuFlowchart.h"

#include <algorithm>
#include <cmath>

#include "dravel/fw/platform/Host.h"
#include "dravel/fw/platform/ProcessEntry.h"
#include "dravel/fw/time/ScopeTimer.h"
#include "dravel/fw/util/Assert.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/services/GameFrameServices.h"
#include "game/app/util/GameLog.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/IGuiScrollviewComponent.h"

namespace mirel::app::menu {
namespace {

using tvn::gui::GuiNode;

// Named inside the file's own namespace: unity batches join files.
namespace flowzoom {

// The game screen height the lines' thickness is drawn for.
constexpr float kDesignHeight = 720.0f;
// Applied on top of the chart's scale: at a chart scale of 0.8 the focus window is scaled by 0.4.
constexpr float kFocusWindowScale = 0.5f;
// The scroll keeps this much of the chart right of the current scene, and
// its route band (from the band line down) in view.
constexpr float kRightMargin = 50.0f;
constexpr float kBandDepth = 350.0f;
// Both insets are added to chart positions that have not been scaled yet, so on screen they shrink
// and grow with the zoom.
constexpr float kDayLabelInset = 40.0f;
constexpr float kRouteLabelInset = 40.0f;

// r = 720 ÷ the game viewport's height (1 without the game frame).
float screenRatio()
{
    // A missing game frame and a height of 0 both end in the ratio 1, so the division never sees
    // 0. A viewport 1440 high gives 0.5, one 360 high gives 2.
    const services::GameFrameServices* game = services::GameFrameServices::installed();
    const float height = game != nullptr ? static_cast<float>(game->contentHeight()) : 0.0f;
    return height > 0.0f ? kDesignHeight / height : 1.0f;
}

void scaleBoth(GuiNode* node, float s)
{
    if (node != nullptr) {
        node->setScale(s, s);
    }
}

float xOf(const GuiNode* node, float fallback)
{
    return node != nullptr ? node->getPosition()[0] : fallback;
}

} // namespace flowzoom
} // namespace

// Null without a scroll view node; callers test the result before using it.
tvn::gui::IGuiScrollviewComponent* MenuFlowchart::scrollFace() const
{
    return scrollView_ != nullptr ? scrollView_->asScrollviewFace() : nullptr;
}

float MenuFlowchart::currentScale() const
{
    // Reading x alone is enough because updateScalingView gives the node the same scale on both
    // axes.
    return flwMain_ != nullptr ? flwMain_->getScale()[0] : chartScale_;
}

// Carries a point from the chart data's frame up into the ancestor's, applying each node's scale
// and then its position. The ancestor's own transform is left out; an ancestor that is not on the
// parent chain lets the walk run to the root. Example on one axis: point 5 in a node at 10 with
// scale 2 becomes 20, and a parent at 100 with scale 0.5 makes that 110.
std::array<float, 2> MenuFlowchart::chartPointIn(const GuiNode* ancestor, const std::array<float, 2>& point) const
{
    std::array<float, 2> at = point;
    for (const GuiNode* node = flwData_; node != nullptr && node != ancestor; node = node->getParent()) {
        const tvn::gui::IGuiNode::Pair& scale = node->getScale();
        const tvn::gui::IGuiNode::Pair& position = node->getPosition();
        at = {position[0] + scale[0] * at[0], position[1] + scale[1] * at[1]};
    }
    return at;
}

// Inverts chartPointIn to tell which part of the chart the view shows, as x, y, width and height
// in chart units. With the chart's origin at -300, a combined scale of 0.5 and a frame 1280 wide,
// the result starts at x 600 and is 2560 wide.
std::array<float, 4> MenuFlowchart::viewRectInChart() const
{
    if (scrollView_ == nullptr || flwData_ == nullptr) {
        return {0.0f, 0.0f, 0.0f, 0.0f};
    }
    // The chart's origin and unit in the scroll view's frame.
    const std::array<float, 2> origin = chartPointIn(scrollView_, {0.0f, 0.0f});
    // The distance between the mapped points (0,0) and (1,1) is the combined scale of all nodes on
    // the way.
    const std::array<float, 2> unit = chartPointIn(scrollView_, {1.0f, 1.0f});
    const float sx = unit[0] - origin[0];
    const float sy = unit[1] - origin[1];
    if (sx <= 0.0f || sy <= 0.0f) {
        return {0.0f, 0.0f, 0.0f, 0.0f};
    }
    const tvn::gui::IGuiNode::Pair& frame = scrollView_->getSize();
    return {-origin[0] / sx, -origin[1] / sy, frame[0] / sx, frame[1] / sy};
}

// The size is the node's unscaled one; a node with a scale of its own covers a different area.
std::array<float, 4> MenuFlowchart::rectOf(const GuiNode& node)
{
    const tvn::gui::IGuiNode::Pair& position = node.getPosition();
    const tvn::gui::IGuiNode::Pair& size = node.getSize();
    return {position[0], position[1], size[0], size[1]};
}

// Returns false only when there is no scroll view. True means the input was taken, even if a zoom
// or an automatic scroll is still running or the scale is already at its limit.
bool MenuFlowchart::startZoom(float direction)
{
    zoomByStep_ = true;
    tvn::gui::IGuiScrollviewComponent* scroll = scrollFace();
    if (scroll == nullptr) {
        return false;
    }
    if (zoomDirection_ != 0 || scroll->isAutoScrolling()) {
        return true;
    }
    // The cast drops the fraction, so an input of 0.7 becomes direction 0 and starts nothing.
    const auto d = static_cast<std::int32_t>(direction);
    // A frame time of 0 makes this a question: is there room to zoom that way? Nothing is rescaled
    // yet; continueZoom does that with real frame times.
    if (updateScalingView(d, 0.0f)) {
        zoomDirection_ = d;
    }
    return true;
}

bool MenuFlowchart::zoomStep(float s, std::int32_t direction, float dt, const ScaleSettings& scales, float& next)
{
    // A zoom time of 0 reaches the limit in one frame.
    const float step = scales.zoomTime > 0.0f ? dt * scales.chartRange / scales.zoomTime : scales.chartRange;
    if (direction < 0 && s > scales.chartMin) {
        next = std::max(scales.chartMin, s - step);
        return true;
    }
    if (direction > 0 && s < scales.chartMax) {
        next = std::min(scales.chartMax, s + step);
        return true;
    }
    return false;
}

// The zoom ends on the first frame that finds no room left, which is the one after the limit was
// reached.
void MenuFlowchart::continueZoom(float dt)
{
    if (updateScalingView(zoomDirection_, dt)) {
        return;
    }
    zoomDirection_ = 0;
    zoomByStep_ = false;
    if (tvn::gui::IGuiScrollviewComponent* scroll = scrollFace()) {
        // Undoes the switch-off in updateScalingView, so later scrolls to a node glide again.
        scroll->setAnimatedScrollToNode(true);
    }
}

// Applies one zoom step to everything that depends on the chart's scale. The order matters: the
// scales are set before the sizes and the scroll that are computed from them, and the focus window
// is placed last from the finished layout.
bool MenuFlowchart::updateScalingView(std::int32_t direction, float dt)
{
    tvn::gui::IGuiScrollviewComponent* scroll = scrollFace();
    if (scroll == nullptr) {
        return false;
    }
    // While zooming the scroll has to land at once; a gliding one would trail behind the scale
    // that changes each frame.
    scroll->setAnimatedScrollToNode(false);
    float next = 0.0f;
    if (!zoomStep(currentScale(), direction, dt, scales_, next)) {
        return false;
    }
    // The probe from startZoom stops here, having learned that a step is possible.
    if (dt == 0.0f) {
        return true;
    }
    for (GuiNode* node : {flwMain_, dayText_, route_}) {
        flowzoom::scaleBoth(node, next);
    }
    const float routeScale = labelScale(next, scales_.routeMax, scales_.routeMin);
    for (GuiNode* label : routeLabels_) {
        flowzoom::scaleBoth(label, routeScale);
    }
    const float dayScale = labelScale(next, scales_.dayMax, scales_.dayMin);
    for (const DayColumn& column : dayColumns_) {
        flowzoom::scaleBoth(column.dayLabel, dayScale);
    }
    const float iconScale = labelScale(next, scales_.iconMax, scales_.iconMin);
    for (GuiNode* icon : iconNodes_) {
        flowzoom::scaleBoth(icon, iconScale);
    }
    flowzoom::scaleBoth(iconWindow_, iconScale);
    if (flowchart_ != nullptr && flwMain_ != nullptr) {
        // Position of the scale within its range, 0 at the smallest and 1 at the largest; an empty
        // range counts as 1, which also avoids dividing by 0.
        const float j = scales_.chartRange != 0.0f ? (next - scales_.chartMin) / scales_.chartRange : 1.0f;
        const tvn::gui::IGuiNode::Pair& main = flwMain_->getSize();
        // The extra room at the right end fades out as the chart grows. With a minimum and range
        // of 0.5, scale 0.75 gives j = 0.5, so a chart 4000 wide with an end space of 200 measures
        // 100 + 3000 = 3100.
        flowchart_->setSize((1.0f - j) * scales_.scrollEndSpace + main[0] * next, main[1] * next);
        fitContentToChart();
    }
    float x = 0.0f;
    float y = 0.0f;
    scroll->getScrollPosition(x, y);
    // Keeps the horizontal place and returns to the top, so setFocusScroll below starts from a
    // known height and moves down just as far as the scene needs.
    scroll->setScrollPosition(x, 0.0f);
    scroll->setResetButtonEnabled(true);
    setFocusScroll();
    MIREL_LOG_DEBUG("[MenuFlowchart::updateScalingView] scale:x=%f  y=%f", static_cast<double>(next),
                    static_cast<double>(next));
    // Dividing by the chart's scale cancels it: on screen a line's thickness is multiplied by t *
    // next, which is the screen ratio at every zoom. At ratio 1 and scale 0.5, t is 2.
    const float t = flowzoom::screenRatio() / next;
    for (GuiNode* node : lineNodes_) {
        scaleLineNode(*node, t);
    }
    // The reciprocal offsets the zoom in the same way, without the screen ratio.
    flowzoom::scaleBoth(cursor_, 1.0f / next);
    flowzoom::scaleBoth(focusWin_, next * flowzoom::kFocusWindowScale);
    if (const SceneEntry* scene = currentScene(); scene != nullptr && scene->node != nullptr && focusWin_ != nullptr) {
        // The window is positioned in the menu root's frame, so the scene's chart position is
        // carried up through the scales just set.
        const std::array<float, 2> at = chartPointIn(menuRoot_, scene->node->getPosition());
        focusWin_->setPosition(at[0], at[1]);
    }
    // Route lines run across, so their thickness is the y scale; the x scale, their length, is
    // kept. Day lines below are the reverse.
    for (GuiNode* node : routeLineNodes_) {
        node->setScale(node->getScale()[0], t);
    }
    for (GuiNode* node : dayLineNodes_) {
        node->setScale(t, node->getScale()[1]);
    }
    return true;
}

// Takes the longer side for the line's length and scales the other one: a 300 by 2 node gets (1,
// t). A square node has no such direction, hence the assertion.
void MenuFlowchart::scaleLineNode(GuiNode& node, float t)
{
    const tvn::gui::IGuiNode::Pair& size = node.getSize();
    const float w = size[0];
    const float h = size[1];
    DRAVEL_ASSERT(w != h);
    w > h ? node.setScale(1.0f, t) : node.setScale(t, 1.0f);
}

void MenuFlowchart::fitContentToChart()
{
    // The scroll view clamps to its content node: it spans the scaled chart
    // the "flowchart" node measures out.
    if (content_ != nullptr && flowchart_ != nullptr) {
        const tvn::gui::IGuiNode::Pair& size = flowchart_->getSize();
        content_->setSize(size[0], size[1]);
    }
}

// Starts a zoom, remembers the focused node as the mouse anchor and moves the pointer to the
// middle of the scroll view. The pointer moves whether or not a zoom began.
bool MenuFlowchart::zoomByWheel(float direction)
{
    const bool started = startZoom(direction);
    mouseAnchorNode_ = focusNode_;
    if (scrollView_ != nullptr) {
        const tvn::gui::IGuiNode::Rect& bounds = scrollView_->getScreenBounds();
        if (dravel::fw::platform::Host* host = dravel::fw::platform::activeHost()) {
            // The bounds hold two opposite corners, so half their sum is the centre: 100 and 1100
            // give 600.
            host->setCursorPos(static_cast<int>((bounds[0] + bounds[2]) * 0.5f),
                               static_cast<int>((bounds[1] + bounds[3]) * 0.5f));
        }
    }
    frameCount_ = 0;
    return started;
}

// Places an invisible helper node at the lower right corner of the area that must be seen and lets
// the scroll view bring it in. Does nothing without a current scene, its node, the scroll view,
// the main chart node or the helper.
void MenuFlowchart::setFocusScroll()
{
    const dravel::fw::time::ScopeTimer timer("flowcharttime:setFocusScroll %g ms", 1000.0, 1.0);
    const SceneEntry* scene = currentScene();
    tvn::gui::IGuiScrollviewComponent* scroll = scrollFace();
    if (scene == nullptr || scene->node == nullptr || scroll == nullptr || flwMain_ == nullptr ||
        scrollDummy_ == nullptr) {
        return;
    }
    const tvn::gui::IGuiNode::Pair& chart = flwMain_->getScale();
    const tvn::gui::IGuiNode::Pair& position = scene->node->getPosition();
    const tvn::gui::IGuiNode::Pair& size = scene->node->getSize();
    const tvn::gui::IGuiNode::Pair& own = scene->node->getScale();
    // The band line of day column 0 for the scene's route: routes 1 and 3
    // lie under line 0, routes 0 and 4 under line 1, route 2 under line 2.
    static constexpr std::array<std::size_t, flowtables::FLOW_ROUTE_MAX> kBandLine = {1, 0, 2, 0, 1};
    // The scene's route indexes the table directly, so it has to lie between 0 and FLOW_ROUTE_MAX
    // - 1.
    const GuiNode* band = dayColumns_[0].routeLines[kBandLine[static_cast<std::size_t>(scene->route)]];
    // Without its band line the button alone is brought into view.
    const float bottom = band != nullptr ? band->getPosition()[1] + flowzoom::kBandDepth - own[1] * size[1] * 0.5f
                                         : position[1] + own[1] * size[1];
    // The corner is worked out in chart units and then multiplied by the chart's scale, because
    // the helper is not scaled along. A button at x 400, 200 wide at own scale 1, on a chart at
    // 0.5 gives (200 + 400 + 50) * 0.5 = 325.
    scrollDummy_->setPosition(std::floor((own[0] * size[0] + position[0] + flowzoom::kRightMargin) * chart[0]),
                              std::floor(bottom * chart[1]));
    scroll->scrollToNode(scrollDummy_);
}

// Moves the scroll by an offset and notes that the pad did it. Positions turn negative as the view
// moves into the chart, so a negative dx shows what lies further right.
void MenuFlowchart::scrollContentBy(float dx, float dy, bool animated)
{
    tvn::gui::IGuiScrollviewComponent* scroll = scrollFace();
    if (scroll == nullptr) {
        return;
    }
    float x = 0.0f;
    float y = 0.0f;
    scroll->getScrollPosition(x, y);
    // The stick's scroll glides; the keys' jumps.
    scroll->setAnimatedScrollToNode(animated);
    scroll->setScrollPosition(x + dx, y + dy);
    scrolledByPad_ = true;
    pendingKey_ = orlet::OlQID();
}

// Recomputes the label positions from the current scroll: each label follows the view's edge but
// stays within the stretch of chart it names.
void MenuFlowchart::updateStickyLabels()
{
    tvn::gui::IGuiScrollviewComponent* scroll = scrollFace();
    if (scroll == nullptr || dayText_ == nullptr) {
        return;
    }
    float px = 0.0f;
    float py = 0.0f;
    scroll->getScrollPosition(px, py);
    const tvn::gui::IGuiNode::Pair& scale = dayText_->getScale();
    if (scale[0] <= 0.0f || scale[1] <= 0.0f) {
        return;
    }
    // Turns the scroll position into the labels' unscaled units: a scroll of -300 at scale 0.5
    // puts the view's left edge at 600.
    const float left = -px / scale[0];
    const float top = -py / scale[1];
    // Keeps the route labels from going left of the chart when the scroll overshoots its start.
    const float left0 = std::max(0.0f, left);
    // Stops one short of the last column because each pass reads the next column's line.
    for (std::int32_t d = 0; d + 1 < flowtables::FLOW_DAY_MAX; ++d) {
        const DayColumn& column = dayColumns_[static_cast<std::size_t>(d)];
        if (column.dayLabel == nullptr) {
            continue;
        }
        float x = column.dayLine != nullptr
                      ? std::max(left, column.dayLine->getPosition()[0] + flowzoom::kDayLabelInset)
                      : left;
        if (const GuiNode* next = dayColumns_[static_cast<std::size_t>(d + 1)].dayLine) {
            // Applied after the maximum, so the next day's line wins and pushes the label out.
            // With lines at 100 and 900 and a label 200 wide, a view edge of 600 gives 600, and
            // one of 800 gives 700.
            x = std::min(x, next->getPosition()[0] - column.dayLabel->getSize()[0] * column.dayLabel->getScale()[0]);
        }
        column.dayLabel->setPosition(x, top);
    }
    flowzoom::scaleBoth(route_, scale[0]);
    const auto lineY = [this](std::size_t line) {
        const GuiNode* node = dayColumns_[0].routeLines[line];
        return node != nullptr ? node->getPosition()[1] : 0.0f;
    };
    const auto place = [](GuiNode* label, float x, float y, bool shown) {
        if (label == nullptr) {
            return;
        }
        label->setPosition(x, y);
        shown ? label->show(true) : label->hide(true);
    };
    const auto* common = gamedata::cmn::GameDataRoot::instance();
    // Bit 0 of gameclear holds back the second route label even when its route is open.
    const bool firstClear = common != nullptr && (common->system.gameclear & 1u) != 0;
    const GuiNode* day2 = dayColumns_[2].dayLine;
    place(routeLabels_[0], std::max({flowzoom::xOf(dayColumns_[0].dayLine, 0.0f), flowzoom::kRouteLabelInset, left0}),
          lineY(1), routeOpen_[0]);
    place(routeLabels_[1], std::max(flowzoom::xOf(day2, 0.0f), left0), lineY(0), routeOpen_[1] && firstClear);
    place(routeLabels_[2], std::max(flowzoom::xOf(dayColumns_[3].dayLine, 0.0f), left0), lineY(2), routeOpen_[2]);
    const float prologueX = day2 != nullptr && routeLabels_[3] != nullptr
                                ? std::min(day2->getPosition()[0] - routeLabels_[3]->getSize()[0],
                                           std::max(flowzoom::kRouteLabelInset, left0))
                                : left0;
    place(routeLabels_[3], prologueX, lineY(0), routeOpen_[3]);
}

} // namespace mirel::app::menu
