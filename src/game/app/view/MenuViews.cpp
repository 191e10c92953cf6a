/*
 * Places the cursor and routes pad input on the configuration and gallery menus. A view change
 * reaches onEnter or onLeave with the other view, whose name decides which component takes the
 * focus. Slider input is first filtered by the voice row it belongs to, then handed to the editing
 * state kept in the view; whatever is not taken falls back to the base class.
 */
#include "game/app/view/MenuViews.h"

#include <array>
#include <cstring>
#include <string_view>
#include <utility>

#include "dravel/fw/view/Component.h"
#include "dravel/fw/view/ElementHelpers.h"
#include "dravel/fw/view/Frame.h"
#include "dravel/fw/view/Layer.h"
#include "dravel/fw/view/Widget.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/view/ViewControls.h"
#include "tvn/gui/GuiNode.h"

namespace mirel::app::view {
namespace {

// Under pad setting 1 the editing returns request 10 on start and 11 on end; the false makes a
// release under pad setting 0 return 0.
constexpr SliderRequests kSettingRequests = {10, 11, false};

// The galleries the menu opens, and the button that opened each.
constexpr std::array<std::pair<std::string_view, std::string_view>, 8> kGalleryButtons = {{
    {"picture", "btn_picture"},
    {"movie", "btn_movie"},
    {"music", "btn_music"},
    {"flowchart", "btn_flowchart"},
    {"talvek", "btn_talvek"},
    {"weapon", "btn_weapon"},
    {"endinglist", "btn_ending"},
    {"library", "btn_library"},
}};

// A null view matches no name, so entering or leaving without a neighbour moves no focus.
bool isViewNamed(const dravel::fw::view::View* previous, std::string_view name)
{
    return previous != nullptr && previous->getName() == name;
}

// The line of the voice row holding the slider; -1 outside one.
int voiceLineOf(const tvn::gui::GuiNode& slider)
{
    // The slider itself is tested first, then each parent, so the nearest numbered name wins:
    // below "cv_line_07" the result is 7.
    for (const tvn::gui::GuiNode* node = &slider; node != nullptr; node = node->getParent()) {
        const int line = voiceLineNumber(node->getName().c_str());
        if (line >= 0) {
            return line;
        }
    }
    return -1;
}

std::uint64_t heardVoices()
{
    // Without game data no voice bit is set, which locks the numbered lines but leaves sliders
    // outside them editable.
    const auto* root = gamedata::cmn::GameDataRoot::instance();
    return root != nullptr ? root->system.charavoice : 0;
}

SliderKind settingKind(const tvn::gui::GuiNode& slider)
{
    const char* name = slider.getName().c_str();
    return std::strcmp(name, "slr_leterspd") == 0 || std::strcmp(name, "slr_letersp2") == 0 ? SliderKind::letterSpeed
                                                                                            : SliderKind::setting;
}

} // namespace

void ConfigView::onEnter(dravel::fw::view::Service& /*service*/, View* previous)
{
    if (isViewNamed(previous, "title")) {
        focusComponent("menu_basic", "btn_txtspd1");
    }
}

bool ConfigView::onTvnguiInput(dravel::fw::view::Service& service, tvn::gui::IGuiEventListener* handler,
                               Element* element, const InputValue& value)
{
    tvn::gui::GuiNode* slider = std::strcmp(elementName(element), "rd_brt_vol") == 0 ? findSlider(element) : nullptr;
    if (slider != nullptr) {
        const int line = voiceLineOf(*slider);
        if ((line < 0 || voiceLineEditable(line, heardVoices())) &&
            editSlider(editing_, service, *slider, settingKind(*slider), kSettingRequests, value)) {
            return true;
        }
    }
    return View::onTvnguiInput(service, handler, element, value);
}

bool ConfigView::onUserInput(dravel::fw::view::Service& /*service*/, const InputValue& value)
{
    const dravel::fw::view::Frame* frame = findFrame(".*config");
    const dravel::fw::view::Layer* layer = frame != nullptr ? frame->findLayer("config2_h") : nullptr;
    const dravel::fw::view::Widget* widget = layer != nullptr ? layer->findWidget("menu_detail") : nullptr;
    const dravel::fw::view::Component* tabs = widget != nullptr ? widget->findComponent("buttonset") : nullptr;
    const std::int32_t direction = tabDirection(value);
    // Hidden tabs must not react; returning false leaves the input unconsumed.
    if (tabs == nullptr || direction == 0 || !dravel::fw::view::isElementShown(tabs->getElement())) {
        return false;
    }
    tvn::gui::IGuiButtonSetComponent* set = tabs->getElement()->getNode()->asButtonSetFace();
    return set != nullptr && stepButtonSet(*this, *set, direction, false);
}

void GalleryView::onEnter(dravel::fw::view::Service& /*service*/, View* previous)
{
    if (isViewNamed(previous, "title")) {
        focusComponent("menu_root", "btn_picture");
    }
}

void GalleryView::onLeave(dravel::fw::view::Service& /*service*/, View* next)
{
    // The focus moves on the way out, since onEnter places it only after the title; leaving for
    // "endinglist" puts it on "btn_ending".
    for (const auto& [screen, button] : kGalleryButtons) {
        if (isViewNamed(next, screen)) {
            focusComponent("menu_root", button);
            return;
        }
    }
}

} // namespace mirel::app::view
