/*
 * Holds one game view on behalf of a menu page: attach finds it by name and installs the focus
 * handler, focus passes requests on, and detach clears the handlers before letting the view go.
 */
#include "game/app/menu/MenuFocusView.h"

#include <utility>

#include "dravel/fw/view/View.h"
#include "game/app/services/GameFrameServices.h"
#include "game/app/view/ViewBase.h"
#include "tvn/gui/GuiNode.h"

namespace mirel::app::menu {

bool MenuFocusView::attach(const char* name, FocusChanged onFocusChanged)
{
    view_.reset();
    if (services::GameFrameServices* game = services::GameFrameServices::installed()) {
        view_ = game->findView(name);
    }
    // A view of any other type is dropped, so a held view has passed this cast.
    auto* view = dynamic_cast<view::ViewBase*>(view_.get());
    if (view == nullptr) {
        view_.reset();
        return false;
    }
    view->setFocusChangedHandler(std::move(onFocusChanged));
    return true;
}

void MenuFocusView::detach()
{
    if (auto* view = dynamic_cast<view::ViewBase*>(view_.get())) {
        view->clearInputHandlers();
    }
    view_.reset();
}

void MenuFocusView::focus(tvn::gui::GuiNode* node)
{
    if (view_ != nullptr && node != nullptr) {
        view_->focusElement(node, false);
    }
}

} // namespace mirel::app::menu
