// The flowchart's set-up each time it opens: the open scenes from the
// reader's progress, the locked placeholders beside them, the lines shown,
// the chart's extent, scales and day labels, and the status icons.
#include "game/app/menu/MenuFlowchart.h"

#include <algorithm>
#include <string>
#include <vector>

#include "dravel/fw/time/ScopeTimer.h"
#include "dravel/fw/util/Assert.h"
#include "game/app/debug/DebugKeys.h"
#include "game/app/gamedata/GameDataUtil.h"
#include "game/app/gamedata/SceneFlowData.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/menu/FlowchartKeys.h"
#include "game/app/view/LayoutNodes.h"
#include "game/app/menu/MenuFlowchart_local.h"
#include "game/app/menu/ScenarioUtil.h"
#include "game/app/services/GameFrameServices.h"
#include "game/app/timeline/TimelineManager.h"
#include "hiscore/HiScore.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/IGuiImageNode.h"
#include "tvn/gui/IGuiScrollviewComponent.h"
#include "tvn/gui/IGuiTextNode.h"

namespace mirel::app::menu {
namespace {

using dravel::fw::time::ScopeTimer;
using flowchartlocal::below;
using flowchartlocal::kIconStatusLimit;
using tvn::gui::GuiNode;

constexpr double kMilliseconds = 1000.0;
constexpr double kLogAboveMs = 1.0;
constexpr const char* kAllOpenAchievement = "achievement_0020";
// The game screen height the line thickness is drawn for.
constexpr float kDesignHeight = 720.0f;
constexpr float kOpenWidthTrim = 20.0f;
constexpr float kOpenHeightSpace = 200.0f;
constexpr float kFocusWindowScale = 0.5f;

void setShown(GuiNode* node, bool shown)
{
    if (node == nullptr) {
        return;
    }
    shown ? node->show(true) : node->hide(true);
}

bool startsWithBr(const GuiNode& node)
{
    return std::string_view(node.getName().c_str()).substr(0, 2) == "br";
}

// The 16384 read bits of the scenes whose start the reader has reached.
std::vector<bool> openKeyBits(const timeline::TimelineManager& timeline)
{
    std::vector<bool> bits(static_cast<std::size_t>(flowtables::kReadBitRange), false);
    const auto* common = gamedata::cmn::GameDataRoot::instance();
    if (common == nullptr) {
        return bits;
    }
    std::vector<std::string> keys;
    keys.reserve(common->system.contextsavemap.size());
    for (const auto& [key, value] : common->system.contextsavemap) {
        keys.push_back(key);
    }
    for (const std::string& title : keys) {
        if (title.empty()) {
            continue;
        }
        std::string sceneKey;
        std::int32_t route = -1;
        std::int32_t day = -1;
        std::int32_t index = -1;
        ScenarioUtil::parseScenarioTitle(title, sceneKey, route, day, index, &timeline);
        // The title's day counts from 1; a number outside the chart sets no
        // bit rather than another scene's.
        const std::int32_t bit = flowkeys::readBitOf({day - 1, route, index});
        if (bit >= 0) {
            bits[static_cast<std::size_t>(bit)] = true;
        }
    }
    return bits;
}

float viewportHeight()
{
    const services::GameFrameServices* game = services::GameFrameServices::installed();
    return game != nullptr ? static_cast<float>(game->contentHeight()) : 0.0f;
}

} // namespace

void MenuFlowchart::onSetup()
{
    resetState();
    timeline_->buildData({}, "");
    setBehaviors(true);
    setNodesVisible("menu_back", false);
    setNodesVisible("menu_info", false);
    if (scrollView_ == nullptr || content_ == nullptr || flwData_ == nullptr) {
        return;
    }
    if (tvn::gui::IGuiScrollviewComponent* scroll = scrollView_->asScrollviewFace()) {
        scroll->setAnimatedScrollToNode(false);
        // The chart brings a scene only as far into view as it must.
        scroll->setScrollIntoViewMinimal(true);
        scroll->setScrollPosition(0.0f, 0.0f);
    }
    std::vector<bool> openBits;
    {
        const ScopeTimer timer("flowcharttime:build openkeylist %g ms", kMilliseconds, kLogAboveMs);
        openBits = openKeyBits(*timeline_);
    }
    const bool debugOpen = debug::debugOpenFlowchart();
    {
        const ScopeTimer timer("flowcharttime:build flowdata %g ms", kMilliseconds, kLogAboveMs);
        counts_ = SetupCounts();
        counts_.allOpen = true;
        highestOpenDay_ = 0;
        rightmostOpenX_ = 0.0f;
        routeOpen_.fill(false);
        flowData_->forEachScene([&](SceneEntry& entry) { updateSceneState(entry, openBits, debugOpen); });
        if (counts_.allOpen) {
            hiscore::unlockAchievement(kAllOpenAchievement);
        }
    }
    const services::GameFrameServices* game = services::GameFrameServices::installed();
    chartScale_ = game != nullptr && game->storyRunning() ? scales_.chartMax : scales_.chartMin;
    // A chart without its scale rows would divide every line by zero.
    if (chartScale_ <= 0.0f) {
        chartScale_ = 1.0f;
    }
    for (GuiNode* branch : branchNodes_) {
        setShown(branch, false);
    }
    {
        const ScopeTimer timer("flowcharttime:build flowopenstate %g ms", kMilliseconds, kLogAboveMs);
        showLinks();
    }
    keepLinesThin();
    {
        const ScopeTimer timer("flowcharttime:set node visibility %g ms", kMilliseconds, kLogAboveMs);
        showSceneNodes();
    }
    {
        const ScopeTimer timer("flowcharttime:set calc open day %g ms", kMilliseconds, kLogAboveMs);
        sizeToOpenDays();
    }
    applyScales();
    {
        const ScopeTimer timer("flowcharttime:set day text %g ms", kMilliseconds, kLogAboveMs);
        showDayTexts();
    }
    setupInitialScene();
    flowchartlocal::forEachBelow(*flwData_, [this](GuiNode& node) {
        if (node.asButtonFace() != nullptr) {
            setupSceneIcon(node);
        }
    });
    if (GuiNode* signal = signalNode()) {
        arrangeSignals();
        signal->show(true);
    }
    frameCount_ = 0;
}

void MenuFlowchart::updateSceneState(SceneEntry& entry, const std::vector<bool>& openBits, bool debugOpen)
{
    const std::int32_t bit = flowkeys::readBitOf(flowkeys::parseSceneKey(entry.key.c_str()));
    const bool reached = bit >= 0 && openBits[static_cast<std::size_t>(bit)];
    entry.shownLocked = false;
    if (gamedata::flowdata::debugOpenStatusFull()) {
        entry.open = true;
    } else {
        entry.open = reached || debugOpen;
        if (!entry.open) {
            counts_.allOpen = false;
        }
    }
    if (entry.node != nullptr) {
        entry.node->refreshTransformRecursive();
    }
    if (entry.open) {
        ++counts_.open;
        highestOpenDay_ = std::max(highestOpenDay_, entry.day + entry.dayOffset);
        if (entry.node != nullptr) {
            rightmostOpenX_ = std::max(rightmostOpenX_, entry.node->getPosition()[0]);
        }
        routeOpen_[static_cast<std::size_t>(entry.route)] = true;
    }
}

void MenuFlowchart::showLinks()
{
    for (LinkEntry& link : links_) {
        if (link.fromKey == orlet::OlQID() || link.toKey == orlet::OlQID()) {
            continue;
        }
        SceneEntry* from = flowData_->at(link.fromRoute, link.fromDay, link.fromIndex);
        SceneEntry* to = flowData_->at(link.toRoute, link.toDay, link.toIndex);
        if (from == nullptr || to == nullptr) {
            continue;
        }
        bool visible = false;
        if (from->open && to->open) {
            visible = true;
        } else if (from->open != to->open) {
            // The closed end becomes a placeholder only when it follows (or
            // precedes) the open one on the same route.
            SceneEntry& open = from->open ? *from : *to;
            SceneEntry& closed = from->open ? *to : *from;
            if (from->route == to->route && closed.centerX >= open.centerX) {
                closed.shownLocked = true;
                visible = true;
            }
        }
        if (visible) {
            ++counts_.links;
        }
        for (std::int32_t n = 0; n < link.nodeCount; ++n) {
            GuiNode* node = link.nodes[static_cast<std::size_t>(n)];
            if (visible) {
                setShown(node, true);
            } else if (!startsWithBr(*node)) {
                setShown(node, false);
            }
        }
    }
}

void MenuFlowchart::keepLinesThin()
{
    const float height = viewportHeight();
    const float thickness = (height > 0.0f ? kDesignHeight / height : 1.0f) / chartScale_;
    lineThickness_ = thickness;
    for (GuiNode* node : lineNodes_) {
        const tvn::gui::IGuiNode::Pair size = node->getSize();
        const float w = size[0];
        const float h = size[1];
        DRAVEL_ASSERT(w != h);
        w > h ? node->setScale(1.0f, thickness) : node->setScale(thickness, 1.0f);
    }
}

void MenuFlowchart::showSceneNodes()
{
    counts_.locked = 0;
    flowData_->forEachScene([this](SceneEntry& entry) {
        if (entry.node == nullptr) {
            return;
        }
        GuiNode* thumb = below(entry.node, "img_thumb");
        GuiNode* closed = below(entry.node, "img_close");
        if (entry.shownLocked) {
            ++counts_.locked;
            entry.node->show(true);
            setShown(thumb, false);
            setShown(closed, true);
        } else if (entry.open) {
            entry.node->show(true);
            if (thumb != nullptr && thumb->asImageFace() != nullptr) {
                thumb->asImageFace()->setChipIndex(entry.orderIndex);
            }
            setShown(thumb, true);
            setShown(closed, false);
        } else {
            entry.node->hide(true);
        }
    });
}

void MenuFlowchart::sizeToOpenDays()
{
    const tvn::gui::IGuiNode::Pair size = flwData_->getSize();
    float width = size[0] - kOpenWidthTrim;
    for (const DayColumn& column : dayColumns_) {
        if (column.dayLine != nullptr && column.dayLine->getPosition()[0] > rightmostOpenX_) {
            width = column.dayLine->getPosition()[0];
            break;
        }
    }
    const float height = size[1] + kOpenHeightSpace;
    for (GuiNode* node : {flowchart_, flwMain_, dayText_, route_}) {
        if (node != nullptr) {
            node->setSize(width, height);
        }
    }
}

void MenuFlowchart::applyScales()
{
    const ScopeTimer timer("flowcharttime:set refresh size %g ms", kMilliseconds, kLogAboveMs);
    const float f = chartScale_;
    for (GuiNode* node : {flwMain_, dayText_, route_}) {
        if (node != nullptr) {
            node->setScale(f, f);
        }
    }
    if (flowchart_ != nullptr && flwMain_ != nullptr) {
        const tvn::gui::IGuiNode::Pair old = flowchart_->getSize();
        const tvn::gui::IGuiNode::Pair main = flwMain_->getSize();
        flowchart_->setSize(main[0] * f, main[1] * f);
        fitContentToChart();
        rescaleScrollAboutCentre(old, flowchart_->getSize());
    }
    const float route = labelScale(f, scales_.routeMax, scales_.routeMin);
    for (GuiNode* label : routeLabels_) {
        if (label != nullptr) {
            label->setScale(route, route);
        }
    }
    const float day = labelScale(f, scales_.dayMax, scales_.dayMin);
    for (const DayColumn& column : dayColumns_) {
        if (column.dayLabel != nullptr) {
            column.dayLabel->setScale(day, day);
        }
    }
    {
        const ScopeTimer iconTimer("flowcharttime:set icon visibility %g ms", kMilliseconds, kLogAboveMs);
        const float icon = labelScale(f, scales_.iconMax, scales_.iconMin);
        if (iconWindow_ != nullptr) {
            iconWindow_->setScale(icon, icon);
        }
        for (GuiNode* node : iconNodes_) {
            node->setScale(icon, icon);
            node->playAnimation(orlet::OlQID("in_start"));
        }
    }
    if (cursor_ != nullptr) {
        cursor_->setScale(1.0f / f, 1.0f / f);
    }
    if (focusWin_ != nullptr) {
        focusWin_->setScale(f * kFocusWindowScale, f * kFocusWindowScale);
    }
    for (GuiNode* node : routeLineNodes_) {
        node->setScale(node->getScale()[0], lineThickness_);
    }
    for (GuiNode* node : dayLineNodes_) {
        node->setScale(lineThickness_, node->getScale()[1]);
    }
}

void MenuFlowchart::rescaleScrollAboutCentre(const std::array<float, 2>& oldSize, const std::array<float, 2>& newSize)
{
    tvn::gui::IGuiScrollviewComponent* scroll = scrollView_->asScrollviewFace();
    if (scroll == nullptr || oldSize[0] <= 0.0f || oldSize[1] <= 0.0f) {
        return;
    }
    const tvn::gui::IGuiNode::Pair view = scrollView_->getSize();
    float x = 0.0f;
    float y = 0.0f;
    scroll->getScrollPosition(x, y);
    // The position is the content's offset (0 or below), so the chart point
    // at the view's centre is half the view less it.
    const float cx = view[0] * 0.5f - (view[0] * 0.5f - x) * (newSize[0] / oldSize[0]);
    const float cy = view[1] * 0.5f - (view[1] * 0.5f - y) * (newSize[1] / oldSize[1]);
    float clampedX = cx;
    float clampedY = cy;
    scroll->clampScrollPosition(clampedX, clampedY, cx, cy);
    scroll->setScrollPosition(clampedX, clampedY);
}

void MenuFlowchart::showDayTexts()
{
    for (std::int32_t d = 0; d < flowtables::FLOW_DAY_MAX; ++d) {
        GuiNode* label = dayColumns_[static_cast<std::size_t>(d)].dayLabel;
        if (label == nullptr) {
            continue;
        }
        const std::string key =
            d == 0 ? std::string("m_flow_d_1_31") : view::layoutnodes::numbered("m_flow_d_2_%02d", d);
        if (GuiNode* text = below(label, "txt_day"); text != nullptr && text->asTextFace() != nullptr) {
            const auto row = gamedata::GameDataUtil::findUistring(key.c_str());
            text->asTextFace()->setText(row != nullptr ? std::string(row->string()) : key);
        }
        setShown(label, d <= highestOpenDay_);
    }
}

void MenuFlowchart::setupSceneIcon(GuiNode& button)
{
    const SceneEntry* entry = flowData_->find(button.getName().c_str());
    const auto row = gamedata::GameDataUtil::findTimelineData(button.getName().c_str());
    if (row == nullptr || entry == nullptr) {
        return;
    }
    GuiNode* icon = below(&button, "icon");
    GuiNode* status = below(&button, "icon_koryaku");
    if (!entry->open || row->status() >= kIconStatusLimit) {
        setShown(icon, false);
        setShown(status, false);
        return;
    }
    if (status != nullptr && status->asImageFace() != nullptr) {
        status->asImageFace()->setChipIndex(row->status());
    }
    setShown(status, true);
    // Two scenes keep their icon until the ending they belong to is cleared.
    const std::uint32_t clear = gamedata::cmn::GameDataRoot::instance() != nullptr
                                    ? gamedata::cmn::GameDataRoot::instance()->system.gameclear
                                    : 0;
    const std::string_view key = button.getName().c_str();
    const bool held =
        (key == "02day_0route_00" && (clear & 1u) == 0) || (key == "15day_2route_10" && (clear & 8u) == 0);
    setShown(icon, !held);
}

} // namespace mirel::app::menu
