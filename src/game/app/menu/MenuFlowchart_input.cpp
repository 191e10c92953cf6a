// The flowchart's frame: the reader's keys, pad, sticks, pointer and
// clicks, the yes/no question over a scene and what its answer hands to the
// host, leaving the chart, and the hooks the chart's view asks when it
// routes pad input between the chart and the menu beside it.
#include "game/app/menu/MenuFlowchart.h"

#include <cmath>
#include <string_view>

#include "dravel/fw/input/Input.h"
#include "dravel/fw/view/Component.h"
#include "dravel/fw/view/Frame.h"
#include "dravel/fw/view/FvFocus.h"
#include "dravel/fw/view/Layer.h"
#include "dravel/fw/view/View.h"
#include "dravel/fw/view/ViewLog.h"
#include "dravel/fw/view/Widget.h"
#include "game/app/story/StoryRootValues.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/input/GameKeyMap.h"
#include "game/app/krkrz/base/KagStoryFrame.h"
#include "game/app/menu/FlowchartKeys.h"
#include "game/app/view/LayoutNodes.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/menu/MenuFlowchart_local.h"
#include "game/app/menu/MenuObject.h"
#include "game/app/menu/MenuSoundPlayer.h"
#include "game/app/menu/UiSounds.h"
#include "game/app/services/GameFrameServices.h"
#include "game/app/view/ViewBase.h"
#include "tvn/gui/GuiMenu.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/IGuiButtonComponent.h"
#include "tvn/gui/IGuiScrollviewComponent.h"

namespace mirel::app::menu {
namespace {

using dravel::fw::input::Input;
using tvn::gui::GuiNode;
// Named inside the file's own namespace: unity batches join files.
namespace flowinput {

// Game actions of the flowchart's key mode.
constexpr int kActionUp = 0;
constexpr int kActionRight = 1;
constexpr int kActionDown = 2;
constexpr int kActionLeft = 3;
constexpr int kActionZoomIn = 4;
constexpr int kActionZoomOut = 7;
// Keyboard codes: Ctrl held scrolls, Shift held zooms; Page Up and "."
// zoom in, Page Down and "," out.
constexpr int kKeyScrollHold = 5;
constexpr int kKeyZoomHold = 4;
constexpr int kKeysZoomIn[] = {11, 71};
constexpr int kKeysZoomOut[] = {12, 89};
// Input axis kinds (× 100): left stick x and y, right stick y.
constexpr int kAxisLeftX = 3;
constexpr int kAxisLeftY = 4;
constexpr int kAxisRightY = 6;
// A raw reading of 30 becomes 0.3 in axis(), and the tests are strict, so a stick has to read past
// 30 before it does anything.
constexpr float kStickDeadZone = 0.3f;
// Content shift for one frame: the full amount for a held key, scaled by the deflection for a
// stick.
constexpr float kScrollStep = 50.0f;
// Hovering is ignored until update() has run this many times since resetInputState() zeroed the
// counter, so a pointer that happens to rest on a scene when the chart opens does not take the
// selection.
constexpr std::int32_t kPointerQuietFrames = 21;
constexpr std::int32_t kAnswerYes = 0;

// With no frame services installed the answer is false, so callers fall back to their gallery
// branch.
bool inStory()
{
    const services::GameFrameServices* game = services::GameFrameServices::installed();
    return game != nullptr && game->storyRunning();
}

bool actionTriggered(const Input& input, int action)
{
    return input.isActionTrigger(action) != 0;
}

// The repeat query takes the action table's entry instead of the action number, so the range, the
// block and the input lock are checked here before the table is read.
bool actionRepeated(const Input& input, int action)
{
    const auto table = input.actionTable();
    if (action < 0 || static_cast<std::size_t>(action) >= table.size() || input.isBlocked() || input.isInputLocked()) {
        return false;
    }
    return input.isRepeat(table[static_cast<std::size_t>(action)], false) != 0;
}

bool anyCodeTriggered(const Input& input, const int (&codes)[2])
{
    return input.isCodeTrigger(codes[0]) || input.isCodeTrigger(codes[1]);
}

float axis(const Input& input, int kind)
{
    return static_cast<float>(input.getAxisValue(kind)) / 100.0f;
}

void setFlowchartKeys()
{
    if (input::GameKeyMap* keys = input::GameKeyMap::instance()) {
        keys->setFlowchartMode();
    }
}

// The first component named "btn_flowchart" of `component`'s subtree.
dravel::fw::view::Component* flowchartButtonIn(dravel::fw::view::Component* component)
{
    // A null start is accepted, so a caller can pass on the result of a failed lookup unchecked.
    if (component == nullptr) {
        return nullptr;
    }
    if (flowkeys::isFlowchartButton(component->getName())) {
        return component;
    }
    // Depth first: the whole subtree of one child is searched before its next sibling, and the
    // first match ends the search.
    for (dravel::fw::view::Component* child : component->children()) {
        if (dravel::fw::view::Component* found = flowchartButtonIn(child)) {
            return found;
        }
    }
    return nullptr;
}

} // namespace flowinput
} // namespace

// Runs once per frame in a fixed priority: an open question takes the frame, then a running zoom,
// then the cancel action, then the other input. The early returns also skip the cursor and label
// updates at the end.
void MenuFlowchart::update(float dt)
{
    arrangeSignals();
    guardTime = std::min(guardTime + dt, kInputGuardSeconds);
    ++frameCount_;
    // The pad flags describe a single frame. canLeaveChart() refuses while movedByPad_ is set, so
    // a stale flag would keep the reader from going left to the menu.
    movedByPad_ = false;
    scrolledByPad_ = false;
    // The request stays pending until the current scene exists and is open, which may take several
    // frames.
    if (infoReshowPending_ && menuInfo_ != nullptr) {
        if (const SceneEntry* scene = currentScene(); scene != nullptr && scene->open) {
            menuInfo_->show(true);
            infoReshowPending_ = false;
        }
    }
    if (dialogId_ >= 0) {
        answerDialog();
        return;
    }
    if (zoomDirection_ != 0) {
        continueZoom(dt);
        // The direction is tested again because the zoom may have finished in this very call, and
        // then input is read in the same frame instead of one frame later.
        if (zoomDirection_ != 0) {
            return;
        }
    }
    tvn::gui::IGuiScrollviewComponent* scroll = scrollFace();
    if (scroll != nullptr && scroll->isAutoScrolling()) {
        moveRepeatTimer_ += dt;
    }
    const Input* input = Input::getInstance();
    // Cancel is tested before focusOut_, so the chart can be closed while the focus is on the menu
    // beside it. The remaining keys need the focus on the chart.
    if (input != nullptr && flowinput::actionTriggered(*input, input::GameKeyMap::currentCancelAction())) {
        closeRequest = true;
        restoreHostFocus();
        if (GuiNode* back = flowchartlocal::below(findChild("com_back"), "btn_back")) {
            back->playAnimation(orlet::OlQID("on_start"));
        }
        MenuSoundPlayer::instance().playSe(uisound::kCancel);
    } else if (!focusOut_) {
        readInput();
    }
    // These come after the input so that they work with the selection and scroll position this
    // frame has produced.
    followFocus();
    updateStickyLabels();
}

// A chain in which the first matching input ends the frame's reading, so one press cannot, for
// example, both move the focus and zoom. The order of the tests is therefore the priority of the
// inputs.
void MenuFlowchart::readInput()
{
    const Input* input = Input::getInstance();
    if (input == nullptr) {
        return;
    }
    // Holding this key claims the frame even when no direction is pressed. Without the return the
    // same arrows would also move the focus.
    if (input->isCodeOn(flowinput::kKeyScrollHold)) {
        scrollByKeys();
        return;
    }
    if (input->isCodeOn(flowinput::kKeyZoomHold)) {
        if (flowinput::actionTriggered(*input, flowinput::kActionUp)) {
            startZoom(1.0f);
        } else if (flowinput::actionTriggered(*input, flowinput::kActionDown)) {
            startZoom(-1.0f);
        }
        return;
    }
    const SceneEntry* current = currentScene();
    // Deciding on a scene that is not open does not return here; the tests below still run.
    if (flowinput::actionTriggered(*input, input::GameKeyMap::currentDecideAction()) && current != nullptr &&
        current->open) {
        askConfirmation();
        return;
    }
    // Earlier rows win: with up and right both repeating, the focus goes up and right is not
    // looked at in that frame.
    static constexpr std::pair<int, Direction> kMoves[] = {{flowinput::kActionUp, kUp},
                                                           {flowinput::kActionDown, kDown},
                                                           {flowinput::kActionLeft, kLeft},
                                                           {flowinput::kActionRight, kRight}};
    for (const auto& [action, direction] : kMoves) {
        if (flowinput::actionRepeated(*input, action)) {
            // The second argument tells a fresh press from the repeat of a held key.
            moveFocus(direction, flowinput::actionTriggered(*input, action));
            return;
        }
    }
    if (flowinput::anyCodeTriggered(*input, flowinput::kKeysZoomIn)) {
        startZoom(1.0f);
        return;
    }
    if (flowinput::anyCodeTriggered(*input, flowinput::kKeysZoomOut)) {
        startZoom(-1.0f);
        return;
    }
    const input::GameKeyMap* keys = input::GameKeyMap::instance();
    const bool secondLayout = keys != nullptr && keys->padLayoutStyle() == input::GameKeyMap::kPadSingle;
    // In this pad layout, or while a pad hold is reported, zooming comes from the two mapped
    // actions and the sticks are not read at all, even when neither action was triggered.
    if (secondLayout || input->currentPadHold() != 0) {
        if (flowinput::actionTriggered(*input, flowinput::kActionZoomIn)) {
            startZoom(1.0f);
        } else if (flowinput::actionTriggered(*input, flowinput::kActionZoomOut)) {
            startZoom(-1.0f);
        }
        return;
    }
    // The left stick has precedence, and the right stick zooms only while the left one rests. A
    // right stick value of 0.5 zooms out, -0.5 zooms in and 0.3 does nothing.
    if (!scrollBySticks()) {
        const float v = flowinput::axis(*input, flowinput::kAxisRightY);
        if (v > flowinput::kStickDeadZone) {
            startZoom(-1.0f);
        } else if (v < -flowinput::kStickDeadZone) {
            startZoom(1.0f);
        }
    }
}

// Expects an Input instance to exist; readInput() has checked this before calling. The result
// tells whether a direction was held, not whether the content ended up elsewhere.
bool MenuFlowchart::scrollByKeys()
{
    const Input* input = Input::getInstance();
    float dx = 0.0f;
    float dy = 0.0f;
    // Each action points at the sum it changes, so opposite keys cancel: left and right together
    // give 50 - 50 = 0, while left and up give dx = 50 and dy = 50. The content moves against the
    // direction pressed.
    const std::pair<int, float*> steps[] = {{flowinput::kActionLeft, &dx},
                                            {flowinput::kActionRight, &dx},
                                            {flowinput::kActionUp, &dy},
                                            {flowinput::kActionDown, &dy}};
    bool moved = false;
    for (const auto& [action, delta] : steps) {
        if (input->isActionOn(action) != 0) {
            *delta += action == flowinput::kActionLeft || action == flowinput::kActionUp ? flowinput::kScrollStep
                                                                                         : -flowinput::kScrollStep;
            moved = true;
        }
    }
    if (moved) {
        scrollContentBy(dx, dy, false);
    }
    return moved;
}

// Like scrollByKeys(), this relies on the caller's null check. The axes have separate dead zones,
// so x = 0.5 with y = 0.2 gives dx = -25 and leaves dy at 0.
bool MenuFlowchart::scrollBySticks()
{
    const Input* input = Input::getInstance();
    const float x = flowinput::axis(*input, flowinput::kAxisLeftX);
    const float y = flowinput::axis(*input, flowinput::kAxisLeftY);
    float dx = 0.0f;
    float dy = 0.0f;
    if (std::fabs(x) > flowinput::kStickDeadZone) {
        dx = -x * flowinput::kScrollStep;
    }
    if (std::fabs(y) > flowinput::kStickDeadZone) {
        dy = -y * flowinput::kScrollStep;
    }
    if (dx == 0.0f && dy == 0.0f) {
        return false;
    }
    scrollContentBy(dx, dy, true);
    return true;
}

// Starts the question and leaves the chart waiting: layout input is off, the keys are in menu mode
// and dialogId_ makes update() poll answerDialog(), which ends this state.
void MenuFlowchart::askConfirmation()
{
    if (layout() != nullptr) {
        layout()->setInputEnabled(false);
    }
    dialogId_ =
        MenuApi::openYesNoDialog(flowinput::inStory() ? "string_scene_jump_confirm" : "string_scene_replay_confirm");
    if (input::GameKeyMap* keys = input::GameKeyMap::instance()) {
        keys->setMenuMode();
    }
    MenuApi::useTitleDecideSe(dialogId_);
    MenuSoundPlayer::instance().playSe(uisound::kDecide);
}

// Called every frame while dialogId_ is set. A negative result from a living dialog means there is
// no answer yet, so nothing may be changed before that test.
void MenuFlowchart::answerDialog()
{
    // A question that is gone (closed under the chart) counts as "no", so
    // the chart can still be used and left.
    const bool vanished = MenuApi::findObject(dialogId_) == nullptr;
    const std::int32_t answer = vanished ? -2 : MenuApi::getResult(dialogId_);
    if (answer < 0 && !vanished) {
        return;
    }
    const SceneEntry* scene = currentScene();
    // A "yes" without a current scene has nothing to hand over and is handled like "no".
    if (answer == flowinput::kAnswerYes && scene != nullptr) {
        sceneChosen = true;
        if (gamedata::cmn::GameDataRoot::instance() != nullptr) {
            namespace rootvalues = story::rootvalues;
            // The day is handed over one higher than the chart counts it: a scene with day 4 is
            // stored as day 5, with route and index unchanged.
            rootvalues::flowJump() = {scene->route, scene->day + 1, scene->index};
            // During the story a flag announces the jump to the story frame. From the gallery the
            // scene is stored as the last one chosen instead.
            if (flowinput::inStory()) {
                krkrz::StoryFrameState::instance().flowchartJump = true;
            } else {
                rootvalues::flowLastRoute() = scene->route;
                rootvalues::flowLastDay() = scene->day + 1;
                rootvalues::flowLastIndex() = scene->index;
            }
        }
    } else {
        // Layout input comes back only on this branch. After a "yes" it stays off, so the chart
        // takes no further clicks.
        if (layout() != nullptr) {
            layout()->setInputEnabled(true);
        }
        selectScene(currentKey_, orlet::OlQID());
    }
    // A vanished dialog has no object left to close. For a living one the id is still needed here,
    // so it is reset last.
    if (!vanished) {
        MenuApi::requestClose(dialogId_);
    }
    flowinput::setFlowchartKeys();
    dialogId_ = -1;
}

bool MenuFlowchart::onInputEnd(std::int32_t pressed, std::int32_t kind)
{
    if (pressed <= 0 || kind != kInputBack || guardTime >= kInputGuardSeconds || dialogId_ >= 0) {
        return false;
    }
    // A back press after closing was already requested still returns true, but does not move the
    // focus or play the sound a second time.
    if (!closeRequest) {
        closeRequest = true;
        restoreHostFocus();
        MenuSoundPlayer::instance().playSe(uisound::kCancel);
    }
    return true;
}

// Clicks and hovers are passed on by node; a null button, or one without a node, is dropped.
void MenuFlowchart::onButtonClicked(tvn::gui::IGuiButtonComponent* button, const orlet::OlQID& param, std::int32_t,
                                    std::int32_t)
{
    if (GuiNode* node = button != nullptr ? button->getNode() : nullptr) {
        onButtonSignal(*node, param);
    }
}

void MenuFlowchart::onButtonIn(tvn::gui::IGuiButtonComponent* button, std::int32_t, std::int32_t)
{
    if (GuiNode* node = button != nullptr ? button->getNode() : nullptr) {
        onButtonOver(*node);
    }
}

void MenuFlowchart::onButtonSignal(GuiNode& button, const orlet::OlQID& signal)
{
    const std::string_view text = signal.c_str();
    if (text == "to_back") {
        closeRequest = true;
        restoreHostFocus();
        MenuSoundPlayer::instance().playSe(uisound::kCancel);
        return;
    }
    // While the question is open, clicks on scenes are ignored too, so the scene being asked about
    // cannot change.
    if (text == "select_flow" || text == "sel_play" || dialogId_ >= 0) {
        return;
    }
    // A button that sends no signal text is identified by its own name, which for scene buttons is
    // the scene key.
    const orlet::OlQID key = text.empty() ? button.getName() : signal;
    const SceneEntry* scene = sceneOf(key);
    // The first click on a scene selects it and a second one asks to play it. A click on a current
    // scene that is not open merely selects it again.
    if (key == currentKey_ && scene != nullptr && scene->open) {
        askConfirmation();
        return;
    }
    selectScene(key, currentKey_);
    showSceneInfo(key);
}

void MenuFlowchart::onButtonOver(GuiNode& button)
{
    // During a zoom the buttons may slide under a resting pointer, which would otherwise change
    // the selection.
    if (zoomDirection_ != 0 || frameCount_ < flowinput::kPointerQuietFrames) {
        return;
    }
    const orlet::OlQID key = button.getName();
    const bool wasOut = focusOut_;
    if (wasOut) {
        cursorFlags_ &= ~kCursorOn;
    }
    // Coming back from the menu selects the scene again even when its key has not changed. Buttons
    // whose names do not parse as scene keys never become the selection.
    if ((key != currentKey_ || wasOut) && !flowkeys::parseSceneKey(key.c_str()).anyNegative()) {
        selectScene(key, currentKey_);
        showSceneInfo(key);
    }
    // Any button reached here returns the focus to the chart, including those that are not scenes.
    focusOut_ = false;
}

void MenuFlowchart::onFocusChanged(tvn::gui::IGuiElement*, tvn::gui::IGuiElement*)
{
    // Focus changes during the question are ignored, so the chart still has its focus once the
    // question is answered.
    if (dialogId_ < 0) {
        focusOut_ = true;
        placeCursor(currentKey_, false);
    }
}

// The view asks this before it takes input away from the chart. Leaving needs a current scene with
// no left neighbour, and no pad move in the same frame; otherwise the step that reaches the
// leftmost scene could also leave the chart.
bool MenuFlowchart::canLeaveChart() const
{
    const SceneEntry* scene = currentScene();
    return scene != nullptr && scene->padKeys[kLeft] == orlet::OlQID() && !movedByPad_;
}

void MenuFlowchart::setChartFocus(std::int32_t on)
{
    if (on == 0) {
        cursorFlags_ &= ~kCursorOn;
        focusOut_ = true;
        return;
    }
    focusOut_ = false;
    const SceneEntry* scene = currentScene();
    // If the scene, its node or the focus window is missing, the chart still regains the focus,
    // but the cursor is neither moved nor switched on.
    if (scene != nullptr && focusWin_ != nullptr && scene->node != nullptr) {
        const std::array<float, 2> at = chartPointIn(menuRoot_, scene->node->getPosition());
        focusWin_->setPosition(at[0], at[1]);
        cursorFlags_ |= kCursorOn;
    }
}

void MenuFlowchart::bindViewHooks()
{
    view_.reset();
    if (services::GameFrameServices* game = services::GameFrameServices::installed()) {
        view_ = game->findView(layoutName() == "f_flowchart" ? "f_flowchart" : "flowchart");
    }
    auto* view = dynamic_cast<view::ViewBase*>(view_.get());
    // A view of another type cannot take the hooks, so the reference is dropped, and
    // restoreHostFocus() then sees null and does nothing.
    if (view == nullptr) {
        view_.reset();
        return;
    }
    // The handlers capture this object, so onTerm() has to clear them before the chart goes away.
    view->setFocusChangedHandler(
        [this](tvn::gui::IGuiElement* previous, tvn::gui::IGuiElement* next) { onFocusChanged(previous, next); });
    view->setInputAllowedHandler([this](const view::ViewBase::InputValue&) { return canLeaveChart(); });
    view->setModeNotifyHandler([this](std::int32_t on) { setChartFocus(on); });
    view->setPollHandler([this] { return isFocusOut(); });
}

// Walks frame, layer, widget and component by name to the host's own flowchart button and puts the
// focus there. A missing step leaves the button null, and the focus is not moved.
void MenuFlowchart::restoreHostFocus()
{
    if (view_ == nullptr) {
        return;
    }
    const bool story = flowinput::inStory();
    const dravel::fw::view::Frame* frame = view_->findFrame(story ? "storymenu" : "gallery");
    const dravel::fw::view::Layer* layer =
        frame != nullptr ? frame->findLayer(story ? "storymenu_h" : "gallery_h") : nullptr;
    const dravel::fw::view::Widget* widget = layer != nullptr ? layer->findWidget("menu_root") : nullptr;
    dravel::fw::view::Component* button = nullptr;
    if (widget != nullptr && story) {
        button = flowinput::flowchartButtonIn(widget->findComponent("menu_main"));
    } else if (widget != nullptr) {
        for (dravel::fw::view::Component* component : widget->components()) {
            if ((button = flowinput::flowchartButtonIn(component)) != nullptr) {
                break;
            }
        }
    }
    // The focus is already on the menu side, so moving it would undo the reader's own choice; only
    // the chart's cursor is switched off.
    if (focusOut_) {
        cursorFlags_ &= ~kCursorOn;
        return;
    }
    if (button == nullptr) {
        return;
    }
    // A button without a cursor element cannot take the focus, so the attempt is logged with the
    // current holder's name and given up.
    if (button->getCursorElement() == nullptr) {
        const dravel::fw::view::FvFocus* first = view_->focusOrder().empty() ? nullptr : view_->focusOrder().front();
        const char* holder = first != nullptr && first->current != nullptr ? first->current->getName().c_str() : "";
        dravel::fw::view::ViewLog::print(
            "コンポーネント %s を指しているフォーカスをカーソル移動不可のコンポーネント %s に移動しようとしました。",
            holder, button->getName().c_str());
        return;
    }
    for (dravel::fw::view::FvFocus* focus : view_->focusOrder()) {
        focus->moveTo(button);
    }
}

void MenuFlowchart::setBehaviors(bool on)
{
    // Repeated calls with the same value do nothing, so behaviors are not added twice. Without a
    // layout the flag keeps its old value, and a later call can still do the work.
    if (on == behaviorsOn_ || layout() == nullptr) {
        return;
    }
    view::layoutnodes::setButtonAndAnimationBehavior(layout(), this, this, on);
    on ? layout()->addCollisionBehavior(this, orlet::OlQID()) : layout()->removeCollisionBehavior(this, orlet::OlQID());
    behaviorsOn_ = on;
}

void MenuFlowchart::resetInputState()
{
    frameCount_ = 0;
    moveRepeatTimer_ = 0.0f;
    movedByPad_ = false;
    scrolledByPad_ = false;
    mouseAnchorNode_ = nullptr;
    guardTime = 0.0f;
}

void MenuFlowchart::onTerm()
{
    // Has to come first: it needs view_ and focusOut_, and view_ is dropped further down.
    restoreHostFocus();
    if (menuInfo_ != nullptr && infoMessage_ != nullptr) {
        // Only the vertical position and height are put back to the stored values; x and width
        // keep what they have now.
        infoMessage_->setPosition(infoMessage_->getPosition()[0], infoTextY_);
        infoMessage_->setSize(infoMessage_->getSize()[0], infoTextHeight_);
    }
    setBehaviors(false);
    if (layout() != nullptr) {
        layout()->setInputEnabled(false);
    }
    if (auto* view = dynamic_cast<view::ViewBase*>(view_.get())) {
        // Must precede the reset of view_, since the handlers hold a pointer to this chart and the
        // view may outlive it.
        view->clearInputHandlers();
    }
    view_.reset();
    resetState();
}

void MenuFlowchart::terminate()
{
    sceneChosen = false;
    MenuGalleryPage::terminate();
}

} // namespace mirel::app::menu
