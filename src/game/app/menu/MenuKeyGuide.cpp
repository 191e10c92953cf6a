/*
 * Shows the guide picture that fits the pad setting and turns the back button into a close
 * request. Set-up registers the menu as listener, picks one of two pictures, sizes the scrolled
 * content to it and then gives that content the focus. Termination undoes the registration, lets
 * go of the view and switches the layout's input off. The node helpers accept null, so a missing
 * node skips its own step and the rest of the set-up still runs.
 */
#include "game/app/menu/MenuKeyGuide.h"

#include <iterator>

#include "dravel/fw/view/View.h"
#include "game/app/input/GameKeyMap.h"
#include "game/app/view/LayoutNodes.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/menu/MenuSoundPlayer.h"
#include "game/app/services/GameFrameServices.h"
#include "game/app/view/ViewBase.h"
#include "tvn/gui/GuiMenu.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/IGuiScrollviewComponent.h"

namespace mirel::app::menu {
namespace {

using tvn::gui::GuiNode;

constexpr const char* kGuideTextures[] = {"guide_01", "guide_02", "guide_03", "guide_04", "guide_05",
                                          "guide_06", "guide_07", "guide_08", "guide_09"};
constexpr std::int32_t kGuideFocusSound = 14;

// Null in gives null out, which lets callers chain lookups without testing each parent.
GuiNode* guideNode(GuiNode* parent, const char* name)
{
    return parent != nullptr ? view::layoutnodes::findBelow(*parent, orlet::OlQID(name)) : nullptr;
}

void showGuideNode(GuiNode* node, bool shown)
{
    if (node != nullptr) {
        shown ? node->show(true) : node->hide(true);
    }
}

// Without a key map the answer is false, which selects "img_01".
bool singlePadSetting()
{
    const input::GameKeyMap* keys = input::GameKeyMap::instance();
    return keys != nullptr && keys->padLayoutStyle() == input::GameKeyMap::kPadSingle;
}

} // namespace

// The flag makes repeated calls harmless: only the first one after onSetup reaches the layout. It
// is cleared even when the layout has already gone.
void MenuKeyGuide::removeBehaviors()
{
    if (behaviorsOn_ && layout() != nullptr) {
        layout()->removeButtonBehavior(this, orlet::OlQID());
        view::layoutnodes::setTimeLineListener(layout(), orlet::OlQID(), this, false);
    }
    behaviorsOn_ = false;
}

void MenuKeyGuide::onSetup()
{
    layout()->addButtonBehavior(this, orlet::OlQID());
    view::layoutnodes::setTimeLineListener(layout(), orlet::OlQID(), this, true);
    behaviorsOn_ = true;

    GuiNode* root = findChild("menu_root");
    tvn::gui::IGuiScrollviewComponent* scroll = MenuApi::findScrollviewNode(root, "slv_st");
    GuiNode* content = nullptr;
    if (scroll != nullptr) {
        // Wheel and reset button: the guide scrolls up and down only.
        scroll->setWheelEnabled(true);
        scroll->setResetButtonEnabled(true);
        tvn::gui::IGuiNode* view = scroll->getView();
        content = view != nullptr ? view->getNode() : nullptr;
        const bool single = singlePadSetting();
        GuiNode* picture = guideNode(content, single ? "img_02" : "img_01");
        GuiNode* extent = guideNode(content, "comp_img");
        // Only the height follows the picture. With an extent of 1200 by 900 and a picture 2000
        // high, the extent becomes 1200 by 2000. This and the choice of picture come before
        // fitContentSize, so the fit works on the final content.
        if (extent != nullptr && picture != nullptr) {
            extent->setSize(extent->getSize()[0], picture->getSize()[1]);
        }
        showGuideNode(guideNode(content, "img_01"), !single);
        showGuideNode(guideNode(content, "img_02"), single);
        scroll->fitContentSize(false);
        scroll->setScrollPosition(0.0f, 0.0f);
    }
    showGuideNode(guideNode(root, "slv_nx"), false);
    showGuideNode(guideNode(root, "slv_st"), true);
    // The bar's own size is copied to both children. Without a scroll view, content is null and
    // the block is skipped.
    if (GuiNode* bar = guideNode(content, "but_bar")) {
        const auto& size = bar->getSize();
        for (const char* name : {"focus", "bar_img3"}) {
            if (GuiNode* child = guideNode(bar, name)) {
                child->setSize(size[0], size[1]);
            }
        }
    }
    if (services::GameFrameServices* game = services::GameFrameServices::installed()) {
        view_ = game->findView("f_keyguide");
    }
    auto* view = dynamic_cast<view::ViewBase*>(view_.get());
    if (view != nullptr && content != nullptr) {
        // Raised before the handler is installed and focusElement is called, so that the first
        // reported focus change makes no sound. The handler lowers it again on every call, whether
        // or not a sound was due.
        suppressFocusSound_ = true;
        view->setFocusChangedHandler([this](view::ViewBase::Element* from, view::ViewBase::Element* to) {
            // A sound needs a real move between two different elements; gaining a first focus or
            // losing the last one stays silent.
            if (!suppressFocusSound_ && from != nullptr && to != nullptr && from != to) {
                MenuSoundPlayer::instance().playSe(kGuideFocusSound);
            }
            suppressFocusSound_ = false;
        });
        view_->focusElement(content, false);
    }
    closeRequest = false;
    secondRequest = false;
    layout()->setInputEnabled(true);
}

void MenuKeyGuide::onTerm()
{
    // Listeners go first, and the view's handlers are cleared while view_ still holds it.
    removeBehaviors();
    if (auto* view = dynamic_cast<view::ViewBase*>(view_.get())) {
        view->clearInputHandlers();
    }
    view_.reset();
    closeRequest = false;
    secondRequest = false;
    if (layout() != nullptr) {
        layout()->setInputEnabled(false);
    }
}

void MenuKeyGuide::setLocalizedTextures(bool on)
{
    swapLocalizedTextures(on, kGuideTextures, static_cast<std::int32_t>(std::size(kGuideTextures)));
}

void MenuKeyGuide::onButtonClicked(tvn::gui::IGuiButtonComponent*, const orlet::OlQID& param, std::int32_t,
                                   std::int32_t)
{
    // The button and both numbers are dropped; the parameter alone decides.
    onButtonClicked(param);
}

void MenuKeyGuide::onButtonClicked(const orlet::OlQID& param)
{
    if (param == orlet::OlQID("to_back")) {
        closeRequest = true;
    }
}

} // namespace mirel::app::menu
