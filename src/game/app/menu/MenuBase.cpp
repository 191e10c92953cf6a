/*
 * Binds a menu object to its GUI layout and runs the set-up, input and worker handling that
 * derived menus share. attachLayout prepares the nodes, joins a running worker and then calls
 * onSetup; releaseLayout drops the pointers again, so it must come after the code that still needs
 * them. A worker is tracked by its thread, an exit flag and a task key: finishWorker polls these
 * and can be repeated, while finishWorkerNow blocks. Back and cancel input end in closeRequest, a
 * flag that is raised here and left for the owner to act on.
 */
#include "game/app/menu/MenuBase.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <exception>
#include <utility>

#include "dravel/fw/input/Input.h"
#include "game/app/services/GameFrameServices.h"
#include "game/app/util/GameLog.h"
#include "game/app/gamedata/GameDataUtil.h"
#include "game/app/input/GameKeyMap.h"
#include "game/app/view/LayoutNodes.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/menu/MenuSoundPlayer.h"
#include "tvn/gui/GuiManager.h"
#include "tvn/gui/GuiMenu.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/GuiNodeFaces.h"
#include "tvn/gui/GuiSystem.h"
#include "tvn/gui/GuiTransitionManager.h"
#include "tvn/gui/IGuiManager.h"
#include "tvn/gui/IGuiKeySignalComponent.h"
#include "tvn/gui/IGuiTextNode.h"

namespace mirel::app::menu {
namespace {

// The close transition of slot 8: transition on, over a second.
constexpr std::int32_t kCloseFlags = 1;
constexpr float kCloseSeconds = 1.0f;

// The wheel step the scroll views get on both axes, the vertical one scaled
// by UICONST "wheel_scroll_rate" when that is a finite positive number.
constexpr float kWheelStep = 10.0f;

// Key-guide signals: "sig01" … "sig10", each placed this far after the
// previous one present.
constexpr int kSignalCount = 10;
constexpr float kSignalGap = 10.0f;

// Returns a ready step, not a factor: a row value of 1.5 gives 15. A missing row counts as 0 and
// falls back to the plain step of 10, as do NaN, infinity and negative values.
float wheelRate()
{
    const auto row = gamedata::GameDataUtil::findUiconst("wheel_scroll_rate");
    const float v = row != nullptr ? row->float_value() : 0.0f;
    return std::isfinite(v) && v > 0.0f ? kWheelStep * v : kWheelStep;
}

// The number gets two digits, so 1 gives "sig01" and 10 gives "sig10": five characters and the
// terminator in the eight-byte buffer.
orlet::OlQID signalName(int number)
{
    char name[8];
    std::snprintf(name, sizeof name, "sig%02d", number);
    return orlet::OlQID(name);
}

// Null both for a missing node and for a node without a key-signal face, so callers need one
// check.
tvn::gui::IGuiKeySignalComponent* keySignalBelow(tvn::gui::GuiNode& parent, const orlet::OlQID& name)
{
    tvn::gui::GuiNode* node = view::layoutnodes::findBelow(parent, name);
    return node != nullptr ? node->asKeySignalFace() : nullptr;
}

} // namespace

MenuBase::MenuBase(const char* layoutName) : layoutName_(layoutName), layoutId_(layoutName) {}

// Runs after the members of the derived menu are destroyed. A worker that fills those members has
// to be joined earlier, in the derived destructor.
MenuBase::~MenuBase()
{
    finishWorkerNow();
}

void MenuBase::close()
{
    if (layout_ == nullptr) {
        return;
    }
    // The layout is closed by the name from getLayoutName, which a menu may override. layout_ and
    // the open and closing marks are not touched here.
    if (tvn::gui::GuiManager* manager = layout_->getManager()) {
        manager->getTransitionManager()->addClose(getLayoutName(), kCloseFlags, kCloseSeconds);
    }
}

bool MenuBase::onInputEnd(std::int32_t count, std::int32_t type)
{
    if (count <= 0) {
        return false;
    }
    return closeOnBack(type == kInputBack);
}

void MenuBase::advanceInputTimer(float dt)
{
    inputTimer_ = std::min(inputTimer_ + dt, kInputGuardSeconds);
}

void MenuBase::attachLayout(tvn::gui::GuiMenu* layout)
{
    // A layout stored earlier stays bound; the argument then serves just for the display priority
    // at the end.
    if (layout_ == nullptr) {
        layout_ = layout;
    }
    // Texts come before onSetup, so what onSetup writes into a text node is not replaced by the
    // localised string.
    localizeTexts();
    const float rate = wheelRate();
    view::layoutnodes::forEachNamed(layout_, orlet::OlQID(), [rate](tvn::gui::GuiNode& node) {
        // Keeps a press while another element covers the button.
        if (tvn::gui::IGuiButtonComponent* button = node.asButtonFace()) {
            button->setHoldOption(true);
        }
        if (tvn::gui::IGuiScrollviewComponent* scroll = node.asScrollviewFace()) {
            scroll->setWheelEnabled(true);
            scroll->setWheelStep(kWheelStep, rate);
        }
    });
    if (tvn::gui::GuiNode* signals = findChild("menu_signal")) {
        signals->hide(true);
    }
    // A page may open in the update it loaded in (the title frame's gallery
    // pages do), while the worker onLoaded started still makes its lists:
    // the set-up reads them only once it is done.
    finishWorkerNow();
    {
        // The set-up's clicks and moves make no sound.
        MenuSoundPlayer::ScopedSeMute mute;
        onSetup();
    }
    MenuApi::setMenuPriority(layout);
}

// The signal node belongs to the layout, so both pointers go together. With layout_ null, the next
// attachLayout takes the layout it is given. Clearing both marks makes the default isOpen false.
void MenuBase::releaseLayout()
{
    signalNode_ = nullptr;
    layout_ = nullptr;
    markedOpen_ = false;
    markedClosing_ = false;
}

bool MenuBase::cancelTriggered()
{
    const dravel::fw::input::Input* input = dravel::fw::input::Input::getInstance();
    const int action = input::GameKeyMap::currentCancelAction();
    // The cast turns a negative action into a huge index, so this one comparison rejects both ends
    // of the range before the trigger is read.
    return input != nullptr && static_cast<std::size_t>(action) < input->actionTable().size() &&
           input->isActionTrigger(action) != 0;
}

void MenuBase::closeOnCancel()
{
    if (cancelTriggered()) {
        closeRequest = true;
    }
}

std::int32_t MenuBase::finishWorker()
{
    // The posted task is checked first. Without a GUI system there is no queue to ask, and the
    // task counts as done; -1 then keeps later calls from asking about it again.
    if (taskKey_ >= 0) {
        const tvn::gui::GuiSystem* system = tvn::gui::GuiSystem::instance();
        if (system != nullptr && !system->isTaskDone(0, static_cast<std::uint32_t>(taskKey_))) {
            return 0;
        }
        taskKey_ = -1;
    }
    // The acquire load pairs with the release store at the end of the worker, so what the worker
    // wrote is visible once the flag reads true. The join below then waits just for the thread's
    // last steps.
    if (workerExited_ != nullptr && !workerExited_->load(std::memory_order_acquire)) {
        return 0;
    }
    workerExited_.reset();
    if (worker_ != nullptr) {
        if (worker_->joinable()) {
            worker_->join();
        }
        worker_.reset();
    }
    return 1;
}

void MenuBase::setWorker(std::unique_ptr<std::thread> worker, std::int64_t taskKey)
{
    worker_ = std::move(worker);
    taskKey_ = taskKey;
}

void MenuBase::startWorker(std::function<void()> work)
{
    // Assigning over a std::thread that is still joinable would terminate the process, so the
    // former worker is joined first.
    finishWorkerNow();
    // The flag is shared between menu and thread, so it lives until the last of them lets go.
    auto exited = std::make_shared<std::atomic<bool>>(false);
    // The worker's argument is its own heap block, freed when the thread ends.
    auto argument = std::make_unique<std::function<void()>>(std::move(work));
    worker_ = std::make_unique<std::thread>([this, exited, body = std::move(argument)] {
        // An assertion that throws under the debug settings must not end
        // the process from a thread nobody catches on.
        try {
            hideFocus();
            (*body)();
        } catch (const std::exception& error) {
            MIREL_LOG_ERROR("menu worker of %s stopped: %s", layoutName_.c_str(), error.what());
        }
        // Also reached after a caught exception, so finishWorker returns 1 for work that failed as
        // well as for work that completed.
        exited->store(true, std::memory_order_release);
    });
    // Stored once the thread exists: if starting it throws, no flag stays behind to hold
    // finishWorker at 0.
    workerExited_ = std::move(exited);
}

// Waits for the work to return, so it must not be called from the worker, which cannot join
// itself. taskKey_ is kept, and finishWorker still checks a posted task afterwards.
void MenuBase::finishWorkerNow()
{
    if (worker_ != nullptr && worker_->joinable()) {
        worker_->join();
    }
    worker_.reset();
    workerExited_.reset();
}

tvn::gui::GuiNode* MenuBase::findChild(const char* name) const
{
    tvn::gui::GuiNode* found = nullptr;
    // The callback cannot stop the walk, so later matches are visited and ignored.
    view::layoutnodes::forEachNamed(layout_, orlet::OlQID(name), [&found](tvn::gui::GuiNode& node) {
        if (found == nullptr) {
            found = &node;
        }
    });
    return found;
}

void MenuBase::setNodesVisible(const char* name, bool visible)
{
    view::layoutnodes::forEachNamed(layout_, orlet::OlQID(name), [visible](tvn::gui::GuiNode& node) {
        visible ? node.show(true) : node.hide(true);
    });
}

void MenuBase::hideFocus()
{
    setNodesVisible("focus", false);
}

void MenuBase::localizeTexts()
{
    // The text is derived from the bound key, not from what the node shows, so a repeated call
    // does not translate its own result.
    view::layoutnodes::forEachNamed(layout_, orlet::OlQID(), [](tvn::gui::GuiNode& node) {
        tvn::gui::IGuiTextNode* text = node.asTextFace();
        if (text == nullptr || text->getBindDirect() == orlet::OlQID()) {
            return;
        }
        const char* key = text->getBindDirect().c_str();
        const auto row = gamedata::GameDataUtil::findUistring(key);
        text->setText(row != nullptr ? row->string() : key);
    });
}

void MenuBase::arrangeSignals()
{
    if (signalNode_ == nullptr) {
        return;
    }
    // Widths depend on the device type, so an unchanged type means an unchanged row. Without
    // "sig01" there is nothing to compare, and the row is laid out on each call.
    if (tvn::gui::IGuiKeySignalComponent* first = keySignalBelow(*signalNode_, signalName(1))) {
        const std::int32_t value = first->getDeviceType();
        if (value == signalValue_) {
            return;
        }
        // Stored before placeSignals runs, because that measures the signals with this value.
        signalValue_ = value;
    }
    placeSignals();
}

void MenuBase::placeSignals()
{
    bool placed = false;
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    for (int number = 1; number <= kSignalCount; ++number) {
        tvn::gui::GuiNode* node = view::layoutnodes::findBelow(*signalNode_, signalName(number));
        tvn::gui::IGuiKeySignalComponent* signal = node != nullptr ? node->asKeySignalFace() : nullptr;
        if (signal == nullptr) {
            continue;
        }
        node->show(true);
        float height = 0.0f;
        float ownWidth = 0.0f;
        signal->getSignalExtent(signalValue_, ownWidth, height);
        if (!placed) {
            // "sig01" keeps its place; without it the row starts at (0, 0).
            if (number == 1) {
                x = node->getPosition()[0];
                y = node->getPosition()[1];
            }
            placed = true;
        } else {
            // The width is that of the previous signal found, so a missing number leaves no hole.
            // With "sig01" at x 100 and 30 wide, the next stands at 140; if that is 20 wide, the
            // one after stands at 170.
            x += width + kSignalGap;
        }
        node->setPosition(x, y);
        width = ownWidth;
    }
}

void MenuBase::setImageAssetPath(const char* name, const char* path)
{
    if (layout_ != nullptr && name != nullptr && *name != '\0') {
        layout_->setImageAsset(orlet::OlQID(name), path, false, false);
    }
}

void MenuBase::loadImageAsset(const char* name)
{
    if (layout_ != nullptr && name != nullptr && *name != '\0') {
        layout_->loadImageAsset(orlet::OlQID(name));
    }
}

std::int32_t MenuBase::isImageAssetLoaded(const char* name) const
{
    if (layout_ == nullptr || name == nullptr || *name == '\0') {
        return 0;
    }
    return layout_->getImageAssetState(orlet::OlQID(name));
}

void MenuBase::swapLocalizedTextures(bool on, const char* const* names, std::int32_t count)
{
    tvn::gui::GuiMenu* layout = layout_;
    if (tvn::gui::IGuiManager* manager = MenuApi::guiManager(); layout == nullptr && manager != nullptr) {
        // Looking the menu up by name lets textures be swapped while no layout is bound.
        layout = manager->findMenu(getLayoutName());
    }
    if (layout == nullptr || !layout->isLoaded()) {
        return;
    }
    // The array must hold at least count names; a count of 0 or less does nothing.
    for (std::int32_t i = 0; i < count; ++i) {
        const orlet::OlQID name(names[i]);
        on ? layout->loadImageAsset(name) : layout->unloadImageAsset(name);
    }
}

void MenuBase::lockGameInput(bool locked)
{
    if (services::GameFrameServices* game = services::GameFrameServices::installed()) {
        game->setInputLocked(locked);
    }
}

} // namespace mirel::app::menu
