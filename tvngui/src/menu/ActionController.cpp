/*
 * Connects the buttons of a widget to a list of menu actions. Loading fills the list, opening
 * registers the controller with the buttons, and each button event then runs the actions whose
 * mode matches it. The start of closing ends the registration, while an action left pending on the
 * menu gets its turn only after the close has finished.
 */
#include "ActionController.h"

#include "tvn/gui/GuiMenu.h"
#include "tvn/gui/GuiWidget.h"
#include "../gut/GutDocument.h"
#include "tvn/gui/IGuiButtonComponent.h"

namespace tvn::gui {

namespace {

// Room reserved up front for the actions of one controller.
constexpr std::size_t kReservedActions = 128;

} // namespace

ActionController::ActionController(GuiMenu& menu) : GuiMenuController(menu)
{
    actions_.reserve(kReservedActions);
}

void ActionController::load(const GutElement& element)
{
    // An element without an action list is accepted, and its transition flags are still read.
    if (const GutElement* actions = element.findChild(gutKey("actions"))) {
        GuiMenuAction::loadList(getMenu(), *actions, actions_);
    }
    readTransitionFlags(element);
}

void ActionController::onOpened(GuiWidget& widget)
{
    widget.addBehavior<GuiNodeKind::Button>(this, orlet::OlQID());
}

void ActionController::onCloseStart(GuiWidget& widget)
{
    // Takes back the registration made in onOpened, with the same arguments.
    widget.removeBehavior<GuiNodeKind::Button>(this, orlet::OlQID());
}

void ActionController::onClosed(GuiWidget& /*widget*/)
{
    const orlet::OlQID pending = getMenu().getPendingAction();
    if (pending == orlet::OlQID()) {
        return;
    }
    for (const auto& action : actions_) {
        // Only the first action with the pending name is told, so a later one with the same name
        // is not reached.
        if (action->getName() == pending) {
            action->onMenuClosed();
            return;
        }
    }
}

void ActionController::update(GuiWidget& /*widget*/, float step)
{
    for (const auto& action : actions_) {
        action->update(step);
    }
}

void ActionController::onButtonClicked(IGuiButtonComponent* /*button*/, const orlet::OlQID& param, std::int32_t /*x*/,
                                       std::int32_t /*y*/)
{
    run(GuiMenuAction::kModeClick, param);
}

void ActionController::onButtonIn(IGuiButtonComponent* button, std::int32_t /*x*/, std::int32_t /*y*/)
{
    // Roll events carry no parameter, so it is read from the button; a null button gives an empty
    // one.
    run(GuiMenuAction::kModeRollOver, button != nullptr ? button->getActionParam() : orlet::OlQID());
}

void ActionController::onButtonOut(IGuiButtonComponent* button, std::int32_t /*x*/, std::int32_t /*y*/)
{
    run(GuiMenuAction::kModeRollOut, button != nullptr ? button->getActionParam() : orlet::OlQID());
}

void ActionController::run(std::int32_t mode, const orlet::OlQID& param)
{
    // A copy: an action may close the menu, and the button that reported the
    // parameter may go with it.
    const orlet::OlQID id = param;
    // Every action of the mode is executed, in list order. The list must not grow or shrink during
    // the loop, as that would invalidate the iteration.
    for (const auto& action : actions_) {
        if (action->getMode() == mode) {
            action->execute(id, getTransitionFlags());
        }
    }
}

} // namespace tvn::gui
