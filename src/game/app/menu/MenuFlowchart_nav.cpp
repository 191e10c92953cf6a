// The flowchart's navigation: the scene it opens on, the pad neighbours of
// every shown scene, the cursor ("focus_win") and the info panel of the
// current scene, pad moves, and the scene the cursor follows when the view
// scrolls away from it.
#include "game/app/menu/MenuFlowchart.h"

#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "dravel/fw/platform/Host.h"
#include "dravel/fw/platform/ProcessEntry.h"
#include "dravel/fw/time/ScopeTimer.h"
#include "dravel/fw/view/View.h"
#include "game/app/story/StoryRootValues.h"
#include "game/app/gamedata/GameDataUtil.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/krkrz/base/KagStageValues.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/menu/FlowchartKeys.h"
#include "game/app/menu/FlowchartNearest.h"
#include "game/app/menu/MenuFlowchart_local.h"
#include "game/app/menu/MenuSoundPlayer.h"
#include "game/app/menu/ScenarioUtil.h"
#include "game/app/menu/UiSounds.h"
#include "game/app/timeline/TimelineManager.h"
#include "game/app/util/DebugAssert.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/IGuiImageNode.h"
#include "tvn/gui/IGuiScrollviewComponent.h"
#include "tvn/gui/IGuiTextNode.h"

namespace mirel::app::menu {
namespace {

using tvn::gui::GuiNode;

// Named inside the file's own namespace: unity batches join files.
namespace flownav {

// Neighbours on the same route lie at most this far above or below; one on
// another route at most this far to the side (chart units).
constexpr std::int64_t kSideReach = 600;
constexpr std::int64_t kCrossRouteReach = 1000;
constexpr std::int64_t kSameRouteColumn = 4;
constexpr std::int32_t kIconPatterns = 23;
constexpr std::int32_t kPointerHeldFrames = 20;

struct Pick {
    std::uint64_t value = std::numeric_limits<std::uint64_t>::max();
    const MenuFlowchart::SceneEntry* scene = nullptr;

    void offer(std::uint64_t candidate, const MenuFlowchart::SceneEntry& entry)
    {
        // The first met wins a tie.
        if (candidate < value) {
            value = candidate;
            scene = &entry;
        }
    }
};

bool centreInside(const std::array<float, 4>& rect, const std::array<float, 4>& view)
{
    const float cx = rect[0] + rect[2] * 0.5f;
    const float cy = rect[1] + rect[3] * 0.5f;
    return cx >= view[0] && cx <= view[0] + view[2] && cy >= view[1] && cy <= view[1] + view[3];
}

bool whollyInside(const std::array<float, 4>& rect, const std::array<float, 4>& view)
{
    return rect[0] >= view[0] && rect[1] >= view[1] && rect[0] + rect[2] <= view[0] + view[2] &&
           rect[1] + rect[3] <= view[1] + view[3];
}

flownearest::Rect asRect(const std::array<float, 4>& r)
{
    return {r[0], r[1], r[2], r[3]};
}

// A button the reader can see: closed scenes' buttons stay hidden.
const GuiNode* shownButton(const MenuFlowchart::SceneEntry& entry)
{
    return entry.node != nullptr && entry.node->isVisibleIgnoringParent() ? entry.node : nullptr;
}

void setShown(GuiNode* node, bool shown)
{
    if (node != nullptr) {
        shown ? node->show(true) : node->hide(true);
    }
}

std::uint32_t gameClearBits()
{
    const auto* common = gamedata::cmn::GameDataRoot::instance();
    return common != nullptr ? common->system.gameclear : 0u;
}

// The scene the running story is at, from its scenario's title; route 1's
// day 15 sits on day 13 of the chart.
bool storySceneOf(const std::string& title, flowkeys::SceneNumbers& scene, const timeline::TimelineManager& timeline)
{
    if (title.empty()) {
        return false;
    }
    std::string key;
    std::int32_t route = -1;
    std::int32_t day = -1;
    std::int32_t index = -1;
    ScenarioUtil::parseScenarioTitle(title, key, route, day, index, &timeline);
    constexpr std::int32_t kFoldedDay = 15;
    if (route == 1 && day == kFoldedDay && (index == 0 || index == 1)) {
        scene = {13, 1, index == 0 ? 15 : 16};
        return true;
    }
    scene = {day - 1, route, index};
    return true;
}

} // namespace flownav
} // namespace

MenuFlowchart::SceneEntry* MenuFlowchart::sceneOf(const orlet::OlQID& key) const
{
    return key == orlet::OlQID() ? nullptr : flowData_->find(key.c_str());
}

const MenuFlowchart::SceneEntry* MenuFlowchart::currentScene() const
{
    return sceneOf(currentKey_);
}

void MenuFlowchart::setupPadData()
{
    const dravel::fw::time::ScopeTimer timer("flowcharttime:setupPadData %g ms", 1000.0, 1.0);
    std::vector<SceneEntry*> candidates;
    flowData_->forEachScene([&candidates](SceneEntry& entry) {
        if ((entry.open || entry.shownLocked) && entry.node != nullptr) {
            candidates.push_back(&entry);
        }
    });
    for (SceneEntry* f : candidates) {
        std::array<flownav::Pick, 4> picks;
        for (const SceneEntry* g : candidates) {
            const std::int64_t dx = std::int64_t{g->centerX} - f->centerX;
            const std::int64_t dy = std::int64_t{g->centerY} - f->centerY;
            const auto d2 = static_cast<std::uint64_t>(dx * dx + dy * dy);
            const bool sameRoute = f->route == g->route;
            const bool far = std::llabs(dy) > flownav::kSideReach;
            if (sameRoute && !far && dx < 0) {
                picks[kLeft].offer(d2, *g);
            } else if (sameRoute && !far && dx >= 1) {
                picks[kRight].offer(d2, *g);
            }
            if (dy == 0) {
                continue;
            }
            const auto side = static_cast<std::uint64_t>(std::llabs(dx));
            if (sameRoute ? std::llabs(dx) > flownav::kSameRouteColumn : std::llabs(dx) > flownav::kCrossRouteReach) {
                continue;
            }
            picks[dy > 0 ? kDown : kUp].offer(sameRoute ? d2 : (side << 32) | d2, *g);
        }
        for (std::size_t d = 0; d < picks.size(); ++d) {
            f->padKeys[d] = picks[d].scene != nullptr ? picks[d].scene->key : orlet::OlQID();
            const SceneEntry* fixed = f->hasPadOverride ? f->padOverride[d] : nullptr;
            if (fixed != nullptr && (fixed->open || fixed->shownLocked)) {
                f->padKeys[d] = fixed->key;
            }
        }
    }
}

void MenuFlowchart::setupInitialScene()
{
    const SceneEntry* opening = flowData_->at(0, 0, 0);
    flowkeys::SceneNumbers scene =
        opening != nullptr && opening->open ? flowkeys::SceneNumbers{0, 0, 0} : flowkeys::SceneNumbers{0, 3, 1};
    if (layoutName() == "f_flowchart") {
        const std::shared_ptr<krkrz::KagScenario> running = krkrz::Kag::runningScenario();
        flowkeys::SceneNumbers story;
        if (running != nullptr && flownav::storySceneOf(running->ksname(), story, *timeline_)) {
            scene = story;
        }
    }
    if (gamedata::cmn::GameDataRoot::instance() != nullptr) {
        namespace rootvalues = story::rootvalues;
        const flowkeys::SceneNumbers last{rootvalues::flowLastDay() - 1, rootvalues::flowLastRoute(),
                                          rootvalues::flowLastIndex()};
        rootvalues::flowLastRoute() = -1;
        rootvalues::flowLastDay() = -1;
        rootvalues::flowLastIndex() = -1;
        if (!last.anyNegative()) {
            scene = last;
        }
    }
    if (menuInfo_ != nullptr && infoMessage_ != nullptr) {
        infoTextY_ = infoMessage_->getPosition()[1];
        infoTextHeight_ = infoMessage_->getSize()[1];
        timeline_->setMeasureNode(infoMessage_, 0.0f);
    }
    if (GuiNode* button = nodeByBit(flowkeys::readBitOf(scene))) {
        if (tvn::gui::IGuiScrollviewComponent* scroll = scrollFace()) {
            scroll->scrollToNode(button);
        }
        selectScene(button->getName(), orlet::OlQID());
        showSceneInfo(button->getName());
    }
    if (menuInfo_ != nullptr) {
        if (!infoPanelPosSaved_) {
            infoPanelPos_ = menuInfo_->getPosition();
            infoPanelPosSaved_ = true;
        } else {
            menuInfo_->setPosition(infoPanelPos_[0], infoPanelPos_[1]);
        }
    }
    setupPadData();
    setFocusScroll();
    bindViewHooks();
    cursorFlags_ &= ~kCursorOn;
    focusOut_ = false;
    if (view_ != nullptr && scrollView_ != nullptr) {
        view_->focusElement(scrollView_, false);
    }
    if (layout() != nullptr) {
        layout()->setInputEnabled(true);
    }
    if (tvn::gui::IGuiScrollviewComponent* scroll = scrollFace()) {
        scroll->setAnimatedScrollToNode(true);
    }
    updateStickyLabels();
}

void MenuFlowchart::selectScene(const orlet::OlQID& key, const orlet::OlQID& previousKey)
{
    if (key != orlet::OlQID()) {
        placeCursor(key, true);
    }
    if (key != orlet::OlQID() && previousKey != orlet::OlQID() && key != previousKey) {
        MenuSoundPlayer::instance().playSe(uisound::kFocus);
    }
    pendingKey_ = orlet::OlQID();
    focusOut_ = false;
}

void MenuFlowchart::placeCursor(const orlet::OlQID& key, bool show)
{
    const SceneEntry* scene = sceneOf(key);
    if (scene == nullptr || focusWin_ == nullptr) {
        return;
    }
    if (!show) {
        cursorFlags_ &= ~kCursorOn;
        return;
    }
    cursorFlags_ |= kCursorOn;
    if (scene->node != nullptr) {
        const std::array<float, 2> at = chartPointIn(menuRoot_, scene->node->getPosition());
        focusWin_->setPosition(at[0], at[1]);
    }
    focusNode_ = scene->node;
}

void MenuFlowchart::showSceneInfo(const orlet::OlQID& key)
{
    if (key == orlet::OlQID() || key == currentKey_ ||
        gamedata::GameDataUtil::findTimelineData(key.c_str()) == nullptr) {
        return;
    }
    currentKey_ = key;
    updateInfoIcon();
    timeline::TimelineManager::Data record;
    timeline_->getDataByName(record, key.c_str());
    const SceneEntry* scene = sceneOf(key);
    if (layout() == nullptr || menuInfo_ == nullptr || scene == nullptr) {
        return;
    }
    if (!scene->open) {
        if (!menuInfo_->isHidden()) {
            menuInfo_->hide(true);
        }
        infoReshowPending_ = true;
        return;
    }
    if (gamedata::GameDataUtil::findTimelineData(key.c_str()) == nullptr) {
        debug::DebugAssert::assertFailed(__FILE__, __LINE__, "timeline_->getData(key) != nullptr");
    }
    flownav::setShown(flowchartlocal::below(info_, "img_bg"), false);
    GuiNode* thumb = flowchartlocal::below(info_, "img_thumb");
    flownav::setShown(thumb, true);
    if (thumb != nullptr && thumb->asImageFace() != nullptr) {
        thumb->asImageFace()->setChipIndex(scene->orderIndex);
    }
    if (infoMessage_ != nullptr) {
        infoMessage_->setPosition(infoMessage_->getPosition()[0], infoTextY_);
        infoMessage_->setSize(infoMessage_->getSize()[0], infoTextHeight_);
    }
    for (const auto& [node, text] : {std::pair{infoTitle_, &record.title}, std::pair{infoMessage_, &record.text}}) {
        if (node != nullptr && node->asTextFace() != nullptr) {
            node->asTextFace()->setText(*text);
            node->show(true);
        }
    }
    if (menuInfo_->isHidden() && !infoReshowPending_) {
        menuInfo_->show(true);
    }
}

void MenuFlowchart::updateInfoIcon()
{
    GuiNode* status = flowchartlocal::below(focusWin_, "icon_koryaku");
    const SceneEntry* scene = currentScene();
    if (scene == nullptr || !scene->open || scene->iconIndex < 0 || scene->iconIndex >= flownav::kIconPatterns) {
        flownav::setShown(iconWindow_, false);
        flownav::setShown(status, false);
        return;
    }
    if (status != nullptr && status->asImageFace() != nullptr) {
        status->asImageFace()->setChipIndex(scene->iconIndex);
    }
    flownav::setShown(status, true);
    // Two scenes keep their mark until the ending they belong to is cleared.
    const std::string_view key = currentKey_.c_str();
    const bool held = (key == "02day_0route_00" && (flownav::gameClearBits() & 1u) == 0) ||
                      (key == "15day_2route_10" && (flownav::gameClearBits() & 8u) == 0);
    flownav::setShown(iconWindow_, !held);
}

void MenuFlowchart::moveFocus(Direction direction, bool firstPress)
{
    const SceneEntry* current = currentScene();
    if (current == nullptr) {
        return;
    }
    if (tvn::gui::IGuiScrollviewComponent* scroll = scrollFace()) {
        scroll->setAnimatedScrollToNode(firstPress);
        if (scroll->isAutoScrolling()) {
            if (!firstPress || moveRepeatTimer_ < scales_.padRepeatDelay) {
                return;
            }
        } else if (firstPress) {
            moveRepeatTimer_ = 0.0f;
        }
    }
    const orlet::OlQID target = current->padKeys[static_cast<std::size_t>(direction)];
    const SceneEntry* next = sceneOf(target);
    if (next == nullptr || next->node == nullptr || next->node->isHidden()) {
        return;
    }
    placeCursor(target, true);
    if (target != currentKey_) {
        MenuSoundPlayer::instance().playSe(uisound::kFocus);
    }
    pendingKey_ = orlet::OlQID();
    focusOut_ = false;
    showSceneInfo(target);
    setFocusScroll();
    updateStickyLabels();
    pendingKey_ = target;
    movedByPad_ = true;
}

void MenuFlowchart::followFocus()
{
    if (frameCount_ <= flownav::kPointerHeldFrames) {
        if (mouseAnchorNode_ != nullptr) {
            const tvn::gui::IGuiNode::Rect& bounds = mouseAnchorNode_->getScreenBounds();
            if (dravel::fw::platform::Host* host = dravel::fw::platform::activeHost()) {
                host->setCursorPos(static_cast<int>((bounds[0] + bounds[2]) * 0.5f),
                                   static_cast<int>((bounds[1] + bounds[3]) * 0.5f));
            }
        }
        placeCursor(currentKey_, false);
        return;
    }
    mouseAnchorNode_ = nullptr;
    if (!focusOut_) {
        placeCursor(currentKey_, true);
    }
    const std::array<float, 4> view = viewRectInChart();
    if (const SceneEntry* pending = sceneOf(pendingKey_);
        pending != nullptr && pending->node != nullptr && flownav::centreInside(rectOf(*pending->node), view)) {
        pendingKey_ = orlet::OlQID();
    }
    if (scrolledByPad_) {
        flownearest::NearestEntry nearest(flownav::asRect(view), view[0] + view[2] * 0.5f, view[1] + view[3] * 0.5f);
        flowData_->forEachScene(
            [&nearest](const SceneEntry& entry) { nearest.step(&entry, flownav::shownButton(entry)); });
        const auto* picked = static_cast<const SceneEntry*>(nearest.best());
        if (picked != nullptr && picked->key != currentKey_) {
            selectAndShow(picked);
        }
    } else if (pendingKey_ == orlet::OlQID()) {
        keepFocusVisible();
    }
}

void MenuFlowchart::keepFocusVisible()
{
    const SceneEntry* current = currentScene();
    if (current == nullptr || current->node == nullptr) {
        return;
    }
    const std::array<float, 4> view = viewRectInChart();
    const std::array<float, 4> own = rectOf(*current->node);
    if (flownav::whollyInside(own, view)) {
        return;
    }
    flownearest::NearestEntry nearest(flownav::asRect(view), own[0] + own[2] * 0.5f, own[1] + own[3] * 0.5f, current,
                                      true);
    flowData_->forEachScene([&nearest](const SceneEntry& entry) { nearest.step(&entry, flownav::shownButton(entry)); });
    if (const auto* picked = static_cast<const SceneEntry*>(nearest.best())) {
        selectAndShow(picked);
    }
}

void MenuFlowchart::selectAndShow(const SceneEntry* scene)
{
    const orlet::OlQID key = scene->key;
    selectScene(key, currentKey_);
    showSceneInfo(key);
}

void MenuFlowchart::updateFocusCursor()
{
    const SceneEntry* scene = currentScene();
    if (scene == nullptr || focusWin_ == nullptr) {
        return;
    }
    if (cursorFlags_ != 0 && scene->node != nullptr) {
        const std::array<float, 2> at = chartPointIn(menuRoot_, scene->node->getPosition());
        focusWin_->setPosition(at[0], at[1]);
        if (flownav::whollyInside(rectOf(*scene->node), viewRectInChart())) {
            cursorFlags_ |= kCursorInView;
        } else {
            cursorFlags_ &= ~kCursorInView;
        }
    }
    flownav::setShown(focusWin_, (cursorFlags_ & (kCursorOn | kCursorInView)) == (kCursorOn | kCursorInView));
}

} // namespace mirel::app::menu
