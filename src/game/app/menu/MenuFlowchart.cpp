/*
 * Builds the chart's lookup tables, starts the worker that fills them and takes them down again.
 * The constructor splits every link name into its two scene keys and indexes links and branches by
 * name; onLoaded then runs loadFlowData on the worker, so the tables must exist by then. FlowData
 * keeps one record for each place in the chart, plus maxima that bound forEachScene. The lookups
 * answer null for a name or number they don't know, and callers have to check for it.
 */
#include "game/app/menu/MenuFlowchart.h"

#include "dravel/fw/time/ScopeTimer.h"
#include "game/app/gamedata/GameDataUtil.h"
#include "game/app/menu/FlowchartKeys.h"
#include "game/app/timeline/TimelineManager.h"
#include "game/app/view/ViewBase.h"

namespace mirel::app::menu {
namespace {

using flowtables::FLOW_DAY_MAX;
using flowtables::FLOW_INDEX_MAX;
using flowtables::FLOW_ROUTE_MAX;

float uiconstFloat(const char* label)
{
    const auto row = gamedata::GameDataUtil::findUiconst(label);
    return row != nullptr ? row->float_value() : 0.0f;
}

// A maximum only rises: held 3 and seen 5 give 5, held 3 and seen 2 stay 3.
std::uint8_t raised(std::uint8_t held, std::int32_t seen)
{
    return static_cast<std::uint8_t>(seen > held ? seen : held);
}

} // namespace

void MenuFlowchart::FlowData::clear()
{
    // Maxima of 0 still let forEachScene look at record (0, 0, 0); it is skipped because the fill
    // below leaves it unregistered.
    maxRoute_ = 0;
    maxDay_ = {};
    maxIndex_ = {};
    scenes_.fill(SceneEntry());
}

MenuFlowchart::SceneEntry* MenuFlowchart::FlowData::at(std::int32_t route, std::int32_t day, std::int32_t index)
{
    // SceneNumbers takes the day first, while the parameters here start with the route.
    if (!flowkeys::SceneNumbers{day, route, index}.inChart()) {
        return nullptr;
    }
    // Route 1, day 2, index 3 is record 731 + 2 × 43 + 3 = 820.
    return &scenes_[static_cast<std::size_t>(route * FLOW_DAY_MAX * FLOW_INDEX_MAX + day * FLOW_INDEX_MAX + index)];
}

const MenuFlowchart::SceneEntry* MenuFlowchart::FlowData::at(std::int32_t route, std::int32_t day,
                                                             std::int32_t index) const
{
    return const_cast<FlowData*>(this)->at(route, day, index);
}

MenuFlowchart::SceneEntry* MenuFlowchart::FlowData::find(std::string_view key)
{
    const flowkeys::SceneNumbers scene = flowkeys::parseSceneKey(key);
    return at(scene.route, scene.day, scene.index);
}

void MenuFlowchart::FlowData::noteSeen(std::int32_t route, std::int32_t day, std::int32_t index)
{
    if (!flowkeys::SceneNumbers{day, route, index}.inChart()) {
        return;
    }
    // The maxima are nested: a day counts for its route, an index for its route and day. Noting
    // (1, 4, 7) makes forEachScene walk days 0 to 4 of route 1, with index 7 as the least bound on
    // day 4. A registered record that was never noted can lie outside the walk.
    const auto r = static_cast<std::size_t>(route);
    maxRoute_ = raised(maxRoute_, route);
    maxDay_[r] = raised(maxDay_[r], day);
    maxIndex_[r][static_cast<std::size_t>(day)] = raised(maxIndex_[r][static_cast<std::size_t>(day)], index);
}

MenuFlowchart::MenuFlowchart(const char* layoutName)
    : MenuGalleryPage(layoutName),
      flowData_(std::make_unique<FlowData>()),
      nodeByBit_(static_cast<std::size_t>(flowtables::kReadBitRange), nullptr)
{
    // Sized once for all rows: link() hands out pointers into this vector, and a later resize
    // could leave them dangling.
    links_.resize(flowtables::kLinkCount);
    linkMap_.reserve(flowtables::kLinkCount);
    for (std::size_t row = 0; row < flowtables::kLinkCount; ++row) {
        const std::string_view name = flowtables::FLOW_LINK_TABLE[row];
        LinkEntry& link = links_[row];
        flowkeys::splitLinkName(name, link.fromKey, link.toKey);
        const flowkeys::SceneNumbers from = flowkeys::parseSceneKey(link.fromKey.c_str());
        const flowkeys::SceneNumbers to = flowkeys::parseSceneKey(link.toKey.c_str());
        link.fromDay = from.day;
        link.fromRoute = from.route;
        link.fromIndex = from.index;
        link.toDay = to.day;
        link.toRoute = to.route;
        link.toIndex = to.index;
        // The key is a view of the table's own text, not a copy. If a name came twice, the map
        // would keep the first row.
        linkMap_.emplace(name, row);
    }
    resetState();
    timeline_ = std::make_unique<timeline::TimelineManager>();
    branchMap_.reserve(flowtables::kBranchCount);
    for (const flowtables::BranchRow& row : flowtables::FLOW_BRANCH_TABLE) {
        branchMap_.emplace(row.link, &row);
    }
}

MenuFlowchart::~MenuFlowchart()
{
    // The views outlive the frame that owns this menu: a view left holding
    // its handlers (a frame that ended without terminating its menus) would
    // call into a menu that is gone when it is next left.
    if (auto* view = dynamic_cast<view::ViewBase*>(view_.get())) {
        // Skipped when there is no view or it is not a ViewBase, as the cast then gives null.
        view->clearInputHandlers();
    }
    // The worker may still be walking the layout into these tables.
    finishWorkerNow();
    // Only after the worker has ended, since the walk below reads the records and maxima it
    // writes.
    timeline_.reset();
    flowData_->forEachScene([](SceneEntry& entry) {
        entry.node = nullptr;
        entry.key = orlet::OlQID();
    });
}

void MenuFlowchart::resetState()
{
    // Restores the fixed day and route label scales and the pad delay; the lines below replace
    // just the values read from UICONST.
    scales_ = ScaleSettings();
    scales_.chartMax = uiconstFloat("flw_max_scale");
    scales_.chartMin = uiconstFloat("flw_min_scale");
    scales_.chartRange = scales_.chartMax - scales_.chartMin;
    scales_.iconMax = uiconstFloat("flw_icon_max_scale");
    scales_.iconMin = uiconstFloat("flw_icon_min_scale");
    scales_.iconRange = scales_.iconMax - scales_.iconMin;
    scales_.zoomTime = uiconstFloat("flw_scale_time");
    scales_.scrollEndSpace = uiconstFloat("flw_scroll_end_space");
    currentKey_ = orlet::OlQID();
    pendingKey_ = orlet::OlQID();
    focusNode_ = nullptr;
    mouseAnchorNode_ = nullptr;
    cursorFlags_ = 0;
    // Must be negative: sceneInProgress takes 0 and above for an open question.
    dialogId_ = -1;
    frameCount_ = 0;
    focusOut_ = false;
    movedByPad_ = false;
    scrolledByPad_ = false;
    moveRepeatTimer_ = 0.0f;
    infoReshowPending_ = false;
    zoomDirection_ = 0;
    zoomByStep_ = false;
}

float MenuFlowchart::labelScale(float s, float max, float min) const
{
    // Labels grow as the chart shrinks. With chartMax 1, max 3 and min 0.8, scale 1 gives 0.8 and
    // scale 0.8 gives 0.2 × 3 + 0.8 = 1.4.
    return (1.0f - s) * max + min - (1.0f - scales_.chartMax);
}

void MenuFlowchart::onLoaded()
{
    const dravel::fw::time::ScopeTimer timer("flowcharttime:onLoaded %g ms", 1000.0, 1.0);
    // The task holds `this`, which is why the destructor has to finish the worker before the
    // members go. The timer ends with this function, so it doesn't measure the walk itself.
    startWorker([this] { loadFlowData(); });
}

void MenuFlowchart::setLocalizedTextures(bool on)
{
    static const char* const kNames[] = {"icon_savelavel"};
    // The 1 is the length of kNames and has to change with it.
    swapLocalizedTextures(on, kNames, 1);
}

const MenuFlowchart::LinkEntry* MenuFlowchart::link(std::string_view name) const
{
    const auto found = linkMap_.find(name);
    return found != linkMap_.end() ? &links_[found->second] : nullptr;
}

tvn::gui::GuiNode* MenuFlowchart::nodeByBit(std::int32_t bit) const
{
    // Null also stands for a bit within the range that has no node filed.
    return bit >= 0 && bit < flowtables::kReadBitRange ? nodeByBit_[static_cast<std::size_t>(bit)] : nullptr;
}

tvn::gui::GuiNode* MenuFlowchart::branchNode(std::int32_t number) const
{
    return number >= 0 && number < flowtables::LINE_BRANCH_MAX ? branchNodes_[static_cast<std::size_t>(number)]
                                                               : nullptr;
}

} // namespace mirel::app::menu
