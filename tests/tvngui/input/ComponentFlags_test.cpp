// The component flags of hit areas in an open menu: each component marks the
// hit areas it owns, and the manager's frame, through its key pass, pairs
// every component that takes keys with one of them.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "../component/ButtonSetSceneSupport.h"
#include "../manager/GuiManagerTestSeam.h"
#include "Fixtures.h"
#include "../../../tvngui/src/component/AttachmentListComponentNode.h"
#include "../../../tvngui/src/component/ButtonComponentNode.h"
#include "../../../tvngui/src/component/ButtonSetComponentNode.h"
#include "../../../tvngui/src/collision/CollisionNode.h"
#include "../../../tvngui/src/component/CustomComponentNode.h"
#include "tvn/gui/GuiMenu.h"
#include "tvn/gui/GuiTouchManager.h"
#include "tvn/gui/GuiTransitionManager.h"
#include "../../../tvngui/src/transition/GuiTransitionSet.h"
#include "tvn/gui/GuiWidget.h"
#include "tvn/gui/IGuiMonitor.h"
#include "../../../tvngui/src/component/ListItemComponentNode.h"
#include "../../../tvngui/src/component/MagneticSliderComponentNode.h"
#include "../../../tvngui/src/component/ScrollviewComponentNode.h"
#include "../../../tvngui/src/component/SliderBarComponentNode.h"

namespace component_flags_test {

using tvn::gui::CollisionNode;
using tvn::gui::GuiNode;

// The fixture layout `path` from its first element of type `root` on,
// tagged `tag` and placed at (x, y).
std::string placed(const std::string& path, const char* root, const char* tag, int x, int y)
{
    std::string xml = dravel::test::readFixture(path);
    xml = xml.substr(xml.find(std::string("<") + root));
    const std::string nameEnd = "</Name>";
    const std::string extra = std::string("<Tag>") + tag + "</Tag><Position><X>" + std::to_string(x) + "</X><Y>" +
                              std::to_string(y) + "</Y></Position>";
    return xml.insert(xml.find(nameEnd) + nameEnd.size(), extra);
}

// Writes the name of every element the key pass offers, as "menu NAME" when
// a menu's focus list stands behind it.
struct OfferRecorder : tvn::gui::IGuiMonitor {
    tvn::gui::GuiMenu* menu = nullptr;
    std::vector<std::string> offered;

    void onAttached(tvn::gui::IGuiManager* /*manager*/) override {}
    void onMenuLoaded(tvn::gui::GuiMenu* /*menu*/) override {}
    void onMenuUnloaded(tvn::gui::GuiMenu* /*menu*/) override {}
    void onInput(tvn::gui::IGuiEventListener* listener, GuiNode* element, std::uint32_t /*held*/,
                 std::uint32_t /*trigger*/, std::uint32_t /*release*/, std::uint32_t /*repeat*/,
                 std::uint32_t /*fifth*/, std::int32_t /*scrollX*/, std::int32_t /*scrollY*/, std::int32_t /*auxX*/,
                 std::int32_t /*auxY*/, bool& /*handled*/) override
    {
        const bool fromMenu = listener == static_cast<tvn::gui::IGuiEventListener*>(menu);
        offered.push_back((fromMenu ? "menu " : "") + std::string(element->getName().c_str()));
    }
};

// The menu "keys": one layer, side by side, of a scroll view, a button set
// of three toggles and a plain button, a slider, a two-stop magnetic
// slider, a carousel of four cards, a custom component's focus group and a lone button
// "solo" that is the menu's focus item. Opened on a manager with pad
// navigation, every component taking keys.
struct KeyMenu {
    dravel::test::ScopedMemoryFiles files;
    dravel::test::ManagerPtr manager = dravel::test::makeInitializedManager();
    tvn::gui::GuiMenu* menu = nullptr;
    GuiNode* root = nullptr;

    KeyMenu()
    {
        files.access.files["/gui/frame/keys.xml"] =
            "<MenuFile><menu><hLayer><layer>keys_h</layer></hLayer></menu></MenuFile>";
        const std::string solo = dravel::test::buttonLayout("solo", 900, "");
        files.access.files["/gui/layers/keys_h.gut"] =
            "<Layer xmlns:xsi=\"x\"><Widgets><WidgetNode><Name>w</Name><Children>" +
            placed("gui/scroll/view_frame.gut", "ScrollviewComponentNode", "k_scroll", 0, 0) +
            dravel::test::buttonSetLayout(3, 0, "set", "<Tag>k_set</Tag><Position><X>400</X><Y>0</Y></Position>") +
            placed("gui/gauges/slider_bar.gut", "SliderBarComponentNode", "k_slider", 400, 100) +
            placed("gui/gauges/magnetic_two_stops.gut", "MagneticSliderComponentNode", "k_magnetic", 400, 200) +
            placed("gui/carousel/bounded4.gut", "AttachmentListComponentNode", "k_carousel", 0, 400) +
            placed("gui/focus/row_group.gut", "ComponentNode", "k_group", 0, 560) + solo +
            "</Children></WidgetNode></Widgets></Layer>";
        manager->setRootPath("/gui", "");
        manager->setPadFocusNavigation(true);
        menu = manager->loadMenu("keys");
        tvn::gui::GuiWidget* widget = menu != nullptr ? menu->getCurrentWidget() : nullptr;
        root = widget != nullptr ? widget->getRoot(0) : nullptr;
        if (root == nullptr || group() == nullptr || button("solo") == nullptr) {
            return;
        }
        group()->addItemsByTag(orlet::OlQID("item"));
        tagged("k_carousel")->asAttachmentListComponent()->setupDefaultItems();
        menu->addFocusItem(button("solo"));
        menu->enableFocusNavigation(0);
        for (const char* tag : {"k_scroll", "k_set", "k_slider", "k_magnetic", "k_carousel", "k_group"}) {
            tagged(tag)->enableInput(0);
        }
        button("solo")->enableInput(0);
        manager->getTransitionManager()->pushOpen(menu->getName(), tvn::gui::GuiTransitionSet::kAlpha, 0.05f);
        for (int i = 0; i < 300 && !menu->isOpen(); ++i) {
            frame(0);
        }
    }

    // One frame of the manager with `keys` newly pressed and repeated.
    void frame(std::uint32_t keys)
    {
        tvn::gui::GuiTouchManager& touches = *manager->getTouchManager();
        touches.setHeldMask(*manager, keys);
        touches.setTriggerMask(*manager, keys);
        touches.setRepeatMask(*manager, keys);
        manager->update(1.0f / 60.0f);
    }

    GuiNode* tagged(const char* tag) const
    {
        tvn::gui::IGuiNode* found = nullptr;
        return root->findByTag(found, orlet::OlQID(tag)) ? found->getNode() : nullptr;
    }
    // The first button `name` in the tree, or below the component `tag`.
    tvn::gui::ButtonComponentNode* button(const char* name, const char* tag = nullptr) const
    {
        GuiNode* scope = tag != nullptr ? tagged(tag) : root;
        GuiNode* node = scope != nullptr ? scope->findInTreeByKey(orlet::OlQID(name)) : nullptr;
        return node != nullptr ? node->asButtonComponent() : nullptr;
    }
    tvn::gui::CustomComponentNode* group() const
    {
        GuiNode* node = tagged("k_group");
        return node != nullptr ? node->asCustomComponent() : nullptr;
    }
    CollisionNode* childHit(const char* tag, const char* name) const
    {
        GuiNode* node = tagged(tag)->findChildByKey(orlet::OlQID(name));
        return node != nullptr ? node->asCollisionNode() : nullptr;
    }
};

// The names of the component flags a hit area carries, in flag order.
std::string flagNames(const CollisionNode* hit)
{
    using Flag = CollisionNode::ComponentFlag;
    static const std::pair<Flag, const char*> kNames[] = {
        {Flag::InList, "list"},
        {Flag::InListItemWithShortcut, "list-item-shortcut"},
        {Flag::InButtonSet, "button-set"},
        {Flag::InComponent, "component"},
        {Flag::InScrollView, "scroll-view"},
        {Flag::InSlider, "slider"},
        {Flag::InMagneticSlider, "magnetic-slider"},
        {Flag::InAttachmentList, "attachment-list"},
        {Flag::InButton, "button"},
        {Flag::InMenu, "menu"},
    };
    if (hit == nullptr) {
        return "(no hit area)";
    }
    std::string names;
    for (const auto& [flag, name] : kNames) {
        if (hit->hasComponentFlag(flag)) {
            names += names.empty() ? name : std::string(" ") + name;
        }
    }
    return names;
}

TEST(ComponentFlags, EachComponentMarksTheHitAreasItOwns)
{
    KeyMenu keys;
    ASSERT_NE(keys.root, nullptr);
    ASSERT_TRUE(keys.menu->isOpen());
    const auto* set = keys.tagged("k_set")->asButtonSetComponent();
    const auto* slider = keys.tagged("k_slider")->asSliderBarComponent();
    const auto* magnetic = keys.tagged("k_magnetic")->asMagneticSliderComponent();
    const auto* carousel = keys.tagged("k_carousel")->asAttachmentListComponent();
    ASSERT_NE(carousel->getItemNode(0), nullptr);
    const struct {
        const char* label;
        const CollisionNode* hit;
        const char* flags;
    } cases[] = {
        {"the menu's focus item", keys.button("solo")->getCollisionNode(), "button menu"},
        {"a member of the set", set->getButton(1)->getNode()->asButtonComponent()->getCollisionNode(),
         "button-set button"},
        {"a plain button in the set", keys.button("plain", "k_set")->getCollisionNode(), "button"},
        {"the scroll view's surface", keys.childHit("k_scroll", "hit"), "scroll-view"},
        {"the slider's knob", slider->getKnob()->getCollisionNode(), "slider button"},
        {"the magnetic slider's knob", magnetic->getKnob()->getCollisionNode(), "magnetic-slider button"},
        {"the carousel's surface", carousel->getCollisionArea(), "attachment-list"},
        {"a carousel card", carousel->getItemNode(0)->getCollisionNode(), "list"},
        {"a member of the focus group", keys.button("b2", "k_group")->getCollisionNode(), "component button"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(flagNames(c.hit), c.flags) << c.label;
    }
}

TEST(ComponentFlags, KeyPassReachesEveryComponentInMenu)
{
    KeyMenu keys;
    ASSERT_NE(keys.root, nullptr);
    ASSERT_TRUE(keys.menu->isOpen());
    auto recorder = std::make_shared<OfferRecorder>();
    recorder->menu = keys.menu;
    keys.manager->addMonitor(recorder);

    keys.frame(keys.manager->getDownInputMask(false, true, false));
    // In the order of the manager's event lists: scroll views, button sets,
    // sliders, magnetic sliders, carousels, focus groups, menus, buttons.
    const std::vector<std::string> everyone{"scroll", "set", "slider", "two", "carousel", "group", "menu solo", "solo"};
    EXPECT_EQ(recorder->offered, everyone);
}

} // namespace component_flags_test
