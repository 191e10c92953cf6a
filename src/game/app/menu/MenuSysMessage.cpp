/*
 * Once its layout is loaded, the menu listens to one node's timeline, and the end of a single
 * label there makes it queue the layout's close with the transition manager. The listening_ flag
 * keeps adding and removing the listener paired across load, unload and destruction.
 */
#include "game/app/menu/MenuSysMessage.h"

#include "game/app/view/LayoutNodes.h"
#include "tvn/gui/GuiManager.h"
#include "tvn/gui/GuiMenu.h"
#include "tvn/gui/GuiTransitionManager.h"

namespace mirel::app::menu {
namespace {

constexpr const char* kCloseAfterLabel = "out_start";
// The notice's close follows its own animation: no transition, at once.
constexpr std::int32_t kNoticeCloseFlags = 0;
constexpr float kNoticeCloseSeconds = 0.0f;

} // namespace

MenuSysMessage::MenuSysMessage() : MenuBase(kLayoutName) {}

MenuSysMessage::~MenuSysMessage()
{
    // After onTerm the flag is already false, so this does nothing then.
    setListening(false);
}

void MenuSysMessage::onLoaded()
{
    setListening(true);
}

void MenuSysMessage::onTerm()
{
    // The timelines are destroyed with the layout; only forget them.
    listening_ = false;
}

void MenuSysMessage::setListening(bool listening)
{
    // Without a layout the flag stays as it was, so a later call can still register.
    if (listening == listening_ || layout() == nullptr) {
        return;
    }
    listening_ = listening;
    view::layoutnodes::setTimeLineListener(layout(), orlet::OlQID(kLayoutName), this, listening);
}

void MenuSysMessage::onEndAnimation(tvn::gui::IGuiNode*, const orlet::OlQID& label)
{
    // The end of any other animation, such as the notice's entrance, leaves the layout open.
    if (label != orlet::OlQID(kCloseAfterLabel) || layout() == nullptr) {
        return;
    }
    if (tvn::gui::GuiManager* manager = layout()->getManager()) {
        manager->getTransitionManager()->addClose(getLayoutName(), kNoticeCloseFlags, kNoticeCloseSeconds);
    }
}

void MenuSysMessage::onAnimationTrigger(tvn::gui::IGuiNode*, const orlet::OlQID&) {}

void MenuSysMessage::onAnimationMessage(tvn::gui::IGuiNode*, const orlet::OlQID&, const char*) {}

} // namespace mirel::app::menu
