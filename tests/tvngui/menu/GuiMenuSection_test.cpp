// GuiMenuSection: the settings of an "hLayer" element placed on the widget,
// the triggers that ask for a touch area, and what the widget learns of its
// section.
#include <gtest/gtest.h>

#include <string>

#include "MenuTestSupport.h"
#include "tvn/gui/GuiWidget.h"

namespace dravel::test::menu {
namespace {

using tvn::gui::GuiMenu;
using tvn::gui::GuiWidget;

// The widget of a one-section menu whose "hLayer" holds `settings`.
struct OneSection {
    MenuFixture f;
    GuiMenu* menu = nullptr;

    // The menu and layer files are put in place before the menu is loaded, since loading reads
    // both. The settings go inside "hLayer" after the layer name, so a test passes only the
    // elements it cares about.
    explicit OneSection(const std::string& settings)
    {
        f.addMenu("one", menuXml("<hLayer><layer>h</layer>" + settings + "</hLayer>"));
        f.addLayer("h", {"a"});
        menu = f.manager->loadMenu("one");
    }
    // A menu that failed to load also answers null here, so a test needs just one check before
    // using the widget.
    GuiWidget* widget() const { return menu != nullptr ? menu->getCurrentWidget() : nullptr; }
};

TEST(GuiMenuSection, PlacementSettingsReachTheWidget)
{
    // Nearly every number differs from its neighbours, so a swapped axis or a setting stored in
    // the wrong place changes a result.
    OneSection s(
        "<offsetpos><x>12.7</x><y>-3</y></offsetpos><rot><x>1</x><y>2</y><z>3</z></rot>"
        "<scale><x>2</x></scale><center>LeftBottom</center><cood><x>4</x><y>5</y></cood>"
        "<lookat><x>6</x><y>7</y><z>8</z></lookat>"
        "<shadow><x>3</x><y>4</y><r>0.1</r><g>0.2</g><b>0.3</b><a>0.5</a></shadow>");
    ASSERT_NE(s.widget(), nullptr);
    const tvn::gui::WidgetTransform& t = s.widget()->getTransform();
    EXPECT_EQ(t.getPosition(), (std::array<float, 2>{12.0f, -3.0f})) << "integers: the fraction is cut off";
    EXPECT_EQ(t.getRotation(), (std::array<float, 3>{3.0f, 2.0f, 1.0f})) << "z, y, x of (x, y, z)";
    // The missing y becomes 0 and not 1. Only a layer without any "scale" element keeps the
    // default of 1 on both axes, as the next test shows.
    EXPECT_EQ(t.getScale(), (std::array<float, 2>{2.0f, 0.0f})) << "a missing part reads 0";
    // The anchor without a setting is (640, 480), half of 1280 by 960, so the bottom edge lies at
    // y = 960.
    EXPECT_EQ(t.getAnchorPoint(), (std::array<float, 2>{0.0f, 960.0f})) << "LeftBottom";
    EXPECT_TRUE(t.hasShadow());
}

TEST(GuiMenuSection, DefaultsAndIgnoredSettings)
{
    struct Case {
        const char* settings;
        std::array<float, 2> anchor;
        bool shadow;
    };
    // A shadow needs a non-zero alpha: leaving out "a" has the same effect as writing 0. An
    // unknown "center" name falls back to the default anchor.
    const Case cases[] = {
        {"", {640.0f, 480.0f}, false},
        {"<center>leftbottom</center>", {640.0f, 480.0f}, false}, // names are case-sensitive
        {"<shadow><x>3</x><y>4</y><r>1</r><g>1</g><b>1</b></shadow>", {640.0f, 480.0f}, false},
        {"<shadow><x>3</x><y>4</y><r>1</r><g>1</g><b>1</b><a>0</a></shadow>", {640.0f, 480.0f}, false},
    };
    for (const Case& c : cases) {
        OneSection s(c.settings);
        ASSERT_NE(s.widget(), nullptr) << c.settings;
        const tvn::gui::WidgetTransform& t = s.widget()->getTransform();
        EXPECT_EQ(t.getAnchorPoint(), c.anchor) << c.settings;
        EXPECT_EQ(t.hasShadow(), c.shadow) << c.settings;
        EXPECT_EQ(t.getScale(), (std::array<float, 2>{1.0f, 1.0f})) << c.settings;
    }
}

TEST(GuiMenuSection, TriggersDecideTheTouchArea)
{
    struct Case {
        const char* triggers;
        bool touchArea;
    };
    // One flick or swipe trigger is enough, even after an action trigger that asks for nothing. In
    // the row with "name" first, the type is never considered, so no area is made.
    const Case cases[] = {
        {"", false},
        {R"(<trigger type="ActionController"/>)", false},
        {R"(<trigger type="ActionController"/><trigger type="FlickController"/>)", true},
        {R"(<trigger type="SwipeController"/>)", true},
        {R"(<trigger xsi:type="FlickController"/>)", true},       // the binary form's only attribute
        {R"(<trigger name="x" type="FlickController"/>)", false}, // the first attribute decides
        {R"(<trigger type="OtherController"/>)", false},
    };
    for (const Case& c : cases) {
        // The row with no triggers still produces an empty "triggers" element, so it tests an
        // empty list and not a missing one.
        OneSection s(std::string("<triggers>") + c.triggers + "</triggers>");
        ASSERT_NE(s.widget(), nullptr) << c.triggers;
        EXPECT_EQ(s.widget()->getFrontCollision() != nullptr, c.touchArea) << c.triggers;
    }
}

TEST(GuiMenuSection, BackButtonSettingsReachTheSetUp)
{
    // The widget without the setting is checked first, which shows that the back node of the
    // second widget comes from "backbutton" alone.
    OneSection without("");
    ASSERT_NE(without.widget(), nullptr);
    EXPECT_EQ(without.widget()->getBackNode(), nullptr);

    OneSection with("<backbutton>true</backbutton>");
    ASSERT_NE(with.widget(), nullptr);
    EXPECT_NE(with.widget()->getBackNode(), nullptr);
}

TEST(GuiMenuSection, WidgetKnowsItsSection)
{
    MenuFixture f;
    f.addMenu("two",
              menuXml("<hLayer><layer>h</layer><smooth>true</smooth></hLayer><vLayer><layer>v</layer></vLayer>"));
    f.addLayer("h", {"a"});
    f.addLayer("v", {"b"});
    GuiMenu* menu = f.manager->loadMenu("two");
    ASSERT_NE(menu, nullptr);
    // The landscape widget has to be fetched now, while its section is current; after the switch
    // below the same call returns the portrait one.
    GuiWidget* h = menu->getCurrentWidget();
    // Setting the orientation changes only the value the manager reports. The menu keeps its
    // section until chooseSection runs.
    f.seam.orientation() = 0;
    menu->chooseSection();
    GuiWidget* v = menu->getCurrentWidget();
    ASSERT_NE(h, nullptr);
    ASSERT_NE(v, nullptr);

    EXPECT_TRUE(h->isSmooth());
    EXPECT_FALSE(v->isSmooth());
    EXPECT_TRUE(v->isCurrentSection());
    EXPECT_FALSE(h->isCurrentSection());
    // A widget reports the orientation of its own section, 1 for "hLayer" and 0 for "vLayer". The
    // landscape widget still answers 1 although the screen is now portrait.
    EXPECT_EQ(h->getOrientation(), 1);
    EXPECT_EQ(v->getOrientation(), 0);

    f.manager->setWidgetsShown(false);
    EXPECT_FALSE(v->isCurrentSection()) << "a hidden widget is not shown";

    // A widget built directly belongs to no section, and both questions must answer false instead
    // of failing.
    GuiWidget loose(qid("loose"));
    EXPECT_FALSE(loose.isSmooth());
    EXPECT_FALSE(loose.isCurrentSection());
}

} // namespace
} // namespace dravel::test::menu
