/*
 * Handles pad input for the gallery's music, talvek, weapon, library and key guide screens. Each
 * handler first tries its own controls, such as sliders, tabs or scroll views, and returns true
 * when one took the input. In the four onTvnguiInput handlers the rest goes to the base View,
 * while TalvekView::onUserInput finds its widgets by name and returns false when nothing applied.
 * The helpers above them look up nodes and scroll views and are shared where screens behave alike.
 */
#include "game/app/view/GalleryListViews.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "dravel/fw/view/ElementHelpers.h"
#include "dravel/fw/view/Frame.h"
#include "dravel/fw/view/Layer.h"
#include "dravel/fw/view/Widget.h"
#include "game/app/view/LayoutNodes.h"
#include "game/app/view/ViewControls.h"
#include "orlet/OlQID.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/IGuiButtonSetComponent.h"
#include "tvn/gui/IGuiTabComponent.h"

namespace mirel::app::view {
namespace {

using Element = tvn::gui::IGuiElement;

constexpr SliderRequests kSeekRequests = {6, 7, true};
constexpr SliderRequests kVolumeRequests = {8, 9, false};
constexpr int kTalvekEntries = 11;

bool isElementNamed(Element* element, const char* name)
{
    return std::strcmp(elementName(element), name) == 0;
}

// The first shown "talvek_info%02d" of the companion screen's root widget.
tvn::gui::GuiNode* shownTalvekEntry(tvn::gui::GuiNode& root)
{
    // Numbers run from 01 to 11 with two digits, so the names tried are "talvek_info01" to
    // "talvek_info11". Hidden entries are passed over, and when several are shown the lowest
    // number wins.
    for (int n = 1; n <= kTalvekEntries; ++n) {
        char name[24];
        std::snprintf(name, sizeof name, "talvek_info%02d", n);
        tvn::gui::GuiNode* entry = view::layoutnodes::findBelow(root, orlet::OlQID(name));
        if (entry != nullptr && entry->isVisible()) {
            return entry;
        }
    }
    return nullptr;
}

tvn::gui::IGuiButtonSetComponent* tabButtons(tvn::gui::GuiNode& tabPage)
{
    // A node named "buttonset" settles the answer by itself; the tab's own set is asked for only
    // when there is no such node. The result can be null, so callers must check it.
    if (tvn::gui::GuiNode* set = view::layoutnodes::findBelow(tabPage, orlet::OlQID("buttonset"))) {
        return set->asButtonSetFace();
    }
    tvn::gui::IGuiTabComponent* tab = tabPage.asTabFace();
    return tab != nullptr ? tab->getButtonSet() : nullptr;
}

// The shown page's scroll view first, else the first of the tab.
tvn::gui::IGuiScrollviewComponent* pageScrollview(tvn::gui::GuiNode& tabPage)
{
    if (tvn::gui::IGuiTabComponent* tab = tabPage.asTabFace()) {
        // The selected page is searched before the whole tab, since a search from the top could
        // find the scroll view of a page that is not on display and scroll it unseen.
        tvn::gui::IGuiNode* page = tab->getPage(tab->getSelectedIndex());
        if (tvn::gui::IGuiScrollviewComponent* found = findScrollview(page != nullptr ? page->getNode() : nullptr)) {
            return found;
        }
    }
    return findScrollview(&tabPage);
}

// The library entry's text view holds more than its frame shows.
bool infoOverflows(Element* element)
{
    // Climbs from the focused element through its owners until one has a scrollable "slv_info"
    // below it. That first find decides, and owners further up are not asked.
    for (Element* owner = element; owner != nullptr; owner = owner->getOwnerWidget()) {
        tvn::gui::GuiNode* node = owner->getNode();
        tvn::gui::GuiNode* info =
            node != nullptr ? view::layoutnodes::findBelow(*node, orlet::OlQID("slv_info")) : nullptr;
        tvn::gui::IGuiScrollviewComponent* scroll = info != nullptr ? info->asScrollviewFace() : nullptr;
        if (scroll != nullptr) {
            const tvn::gui::IGuiNode* content = scroll->getView();
            // Compares heights: a text 900 high in a frame of 600 overflows, while one of exactly
            // 600 does not. A scroll view without content counts as fitting.
            return content != nullptr && content->getSize()[1] > info->getSize()[1];
        }
    }
    return false;
}

// The pad's up and down held scroll the element's scroll view by 10 when
// the element is one of `names`; true when it did.
bool scrollNamed(Element* element, std::initializer_list<const char*> names, const ViewBase::InputValue& value)
{
    bool listed = false;
    for (const char* name : names) {
        listed = listed || isElementNamed(element, name);
    }
    // The scroll view is looked up only for a listed name, so other elements leave here with false
    // and their input stays available to the caller.
    tvn::gui::IGuiScrollviewComponent* scroll = listed ? findScrollview(element) : nullptr;
    const float amount = scrollAmount(value);
    // An input that asks for no scrolling is reported as not handled, even on a listed element.
    if (scroll == nullptr || amount == 0.0f) {
        return false;
    }
    scrollBy(*scroll, amount);
    return true;
}

} // namespace

bool MusicView::onTvnguiInput(dravel::fw::view::Service& service, tvn::gui::IGuiEventListener* handler,
                              Element* element, const InputValue& value)
{
    // All three tests must hold before the press is swallowed; on the list, any other input still
    // goes on to the base view.
    if (isElementNamed(element, "lst_bgm") && (value.mask2 & kInputLRight) != 0 && elementInputTaken(element, value)) {
        return true;
    }
    const bool seek = isElementNamed(element, "rd_brt_bgmseek");
    const bool volume = isElementNamed(element, "rd_brt_bgmvol") || isElementNamed(element, "rd_brt_sevol");
    // Only the three named buttons lead to a slider. For other elements it stays null and
    // editSlider is not called.
    tvn::gui::GuiNode* slider = seek || volume ? findSlider(element) : nullptr;
    // The slider kind and the request set are both picked by the same flag and must stay paired.
    // editing_ is handed over on each call, so the edit state outlives a single input. When
    // editSlider declines, the base view gets the input.
    if (slider != nullptr && editSlider(editing_, service, *slider, seek ? SliderKind::seek : SliderKind::volume,
                                        seek ? kSeekRequests : kVolumeRequests, value)) {
        return true;
    }
    return View::onTvnguiInput(service, handler, element, value);
}

bool TalvekView::onUserInput(dravel::fw::view::Service& /*service*/, const InputValue& value)
{
    const dravel::fw::view::Frame* frame = findFrame(".*talvek");
    const dravel::fw::view::Layer* layer = frame != nullptr ? frame->findLayer("talvek2_h") : nullptr;
    const dravel::fw::view::Widget* widget = layer != nullptr ? layer->findWidget("menu_root") : nullptr;
    Element* root = widget != nullptr ? widget->getElement() : nullptr;
    if (!dravel::fw::view::isElementShown(root)) {
        return false;
    }
    // The search narrows step by step, from the root to the entry on display and then to the tab
    // page inside it, so the tabs of hidden entries are not touched.
    tvn::gui::GuiNode* entry = shownTalvekEntry(*root->getNode());
    tvn::gui::GuiNode* tabPage =
        entry != nullptr ? view::layoutnodes::findBelow(*entry, orlet::OlQID("tab_page")) : nullptr;
    if (tabPage == nullptr) {
        return false;
    }
    // Tab switching goes before scrolling: an input that carries a tab direction returns here,
    // even when no button set is found, and does not scroll as well.
    if (const std::int32_t direction = tabDirection(value); direction != 0) {
        tvn::gui::IGuiButtonSetComponent* set = tabButtons(*tabPage);
        return set != nullptr && stepButtonSet(*this, *set, direction, true);
    }
    tvn::gui::IGuiScrollviewComponent* scroll = pageScrollview(*tabPage);
    const float amount = scrollAmount(value);
    if (scroll == nullptr || amount == 0.0f) {
        return false;
    }
    scrollBy(*scroll, amount);
    return true;
}

bool WeaponView::onTvnguiInput(dravel::fw::view::Service& service, tvn::gui::IGuiEventListener* handler,
                               Element* element, const InputValue& value)
{
    logViewDebug(__FILE__, __LINE__, "[WeaponView::onTvnguiInput] %s", elementName(element));
    // The || stops at a successful scroll, so the base view sees the input only when nothing was
    // scrolled.
    return scrollNamed(element, {"slv_weapon"}, value) || View::onTvnguiInput(service, handler, element, value);
}

bool LibraryView::onTvnguiInput(dravel::fw::view::Service& service, tvn::gui::IGuiEventListener* handler,
                                Element* element, const InputValue& value)
{
    logViewDebug(__FILE__, __LINE__, "[LibraryView::onTvnguiInput] %s", elementName(element));
    // Covers focus on the text itself; the check after it covers focus on the list, with the text
    // beside it.
    if (scrollNamed(element, {"slv_info"}, value)) {
        return true;
    }
    // The pad's right reads on in the entry's text while it has more.
    if (isElementNamed(element, "lst_library") && (value.mask1 & kInputLRight) != 0 && infoOverflows(element)) {
        // Returning true withholds the press from the base view. Once the text fits its frame, the
        // same press goes through. This test reads mask1, whereas the music list reads mask2.
        return true;
    }
    return View::onTvnguiInput(service, handler, element, value);
}

bool KeyGuideView::onTvnguiInput(dravel::fw::view::Service& service, tvn::gui::IGuiEventListener* handler,
                                 Element* element, const InputValue& value)
{
    logViewDebug(__FILE__, __LINE__, "[KeyGuideView::onTvnguiInput] %s", elementName(element));
    // Either of the two names will do, and the scroll view is searched from the element that has
    // the input, so the other one stays where it is.
    return scrollNamed(element, {"slv_nx", "slv_st"}, value) || View::onTvnguiInput(service, handler, element, value);
}

} // namespace mirel::app::view
