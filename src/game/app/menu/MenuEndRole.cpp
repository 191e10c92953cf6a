#include "game/app/menu/MenuEndRole.h"

#include "game/app/view/LayoutNodes.h"
#include "tvn/gui/GuiNode.h"

namespace mirel::app::menu {
namespace {

constexpr const char* kRollRootName = "menu_root";
constexpr const char* kRollEndLabel = "end";

} // namespace

MenuEndRole::MenuEndRole(const char* layoutName) : MenuBase(layoutName) {}

MenuEndRole::~MenuEndRole()
{
    // The frame holding the roll keeps its layout loaded until after its
    // menus are gone, so the timelines are still there to let go of us.
    setListening(false);
}

const orlet::OlQID& MenuEndRole::layoutId()
{
    if (layoutId_ == orlet::OlQID()) {
        layoutId_ = orlet::OlQID(layoutName().c_str());
    }
    return layoutId_;
}

void MenuEndRole::onSetup()
{
    rollFinished_ = false;
    setListening(true);
    pauseRoll();
}

void MenuEndRole::onTerm()
{
    setListening(false);
    rollFinished_ = false;
}

void MenuEndRole::pauseRoll()
{
    setRollPaused(true);
}

void MenuEndRole::resumeRoll()
{
    setRollPaused(false);
}

void MenuEndRole::setRollPaused(bool paused)
{
    view::layoutnodes::forEachNamed(layout(), orlet::OlQID(kRollRootName),
                                    [paused](tvn::gui::GuiNode& node) { node.setTimeLinesPaused(paused); });
}

void MenuEndRole::setListening(bool listening)
{
    // A layout opened again before it closed is listened to once.
    if (listening == listening_) {
        return;
    }
    listening_ = listening;
    view::layoutnodes::setTimeLineListener(layout(), orlet::OlQID(kRollRootName), this, listening);
}

void MenuEndRole::onEndAnimation(tvn::gui::IGuiNode*, const orlet::OlQID&) {}

void MenuEndRole::onAnimationTrigger(tvn::gui::IGuiNode*, const orlet::OlQID& label)
{
    if (label == orlet::OlQID(kRollEndLabel)) {
        rollFinished_ = true;
    }
}

void MenuEndRole::onAnimationMessage(tvn::gui::IGuiNode*, const orlet::OlQID&, const char*) {}

} // namespace mirel::app::menu
