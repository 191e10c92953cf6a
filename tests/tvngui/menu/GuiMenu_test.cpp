// GuiMenu: sections read from menu files of either form, the current
// section, update and draw, and which widget each request reaches.
// GLEW goes ahead of any other GL header.
#include "../ScopedGlContext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CapturingSink.h"
#include "MenuTestSupport.h"
#include "../../../tvngui/src/component/ButtonComponentNode.h"
#include "../../../tvngui/src/collision/CollisionNode.h"
#include "tvn/gui/GuiWidget.h"
#include "tvn/gui/WidgetNode.h"

namespace dravel::test::menu {
namespace {

using tvn::gui::GuiMenu;
using tvn::gui::GuiWidget;
using tvn::gui::IGuiCollisionNode;
using tvn::gui::test::ScopedGlContext;

// Returning a string makes comparisons with a literal compare the text and not two pointers.
std::string currentLayer(const GuiMenu& menu)
{
    return menu.getCurrentLayerName().c_str();
}

// This looks through the widgets held by the manager, so it also reaches the section that is not
// current. It returns null when no layer of that name was loaded, which some tests use as proof of
// exactly that.
GuiWidget* sectionWidget(const GuiMenu& menu, const char* layer)
{
    for (GuiWidget* widget : tvn::gui::GuiManagerTestSeam(*menu.getManager()).layers()) {
        if (widget->getName() == qid(layer)) {
            return widget;
        }
    }
    return nullptr;
}

TEST(GuiMenu, NewMenuDefaults)
{
    // This menu is built directly, with no manager and no file, so each answer below must work
    // without a section or a widget.
    GuiMenu menu(qid("fresh"));
    EXPECT_TRUE(menu.isClosed());
    EXPECT_FALSE(menu.isOpened());
    EXPECT_FALSE(menu.isOpen());
    EXPECT_TRUE(menu.isNotOpen());
    EXPECT_FALSE(menu.isActive());
    EXPECT_FALSE(menu.isLoaded());
    EXPECT_EQ(menu.getPriority(), 0);
    EXPECT_EQ(menu.getDrawSection(), 0);
    EXPECT_EQ(menu.getSectionCount(), 0);
    EXPECT_EQ(menu.getCurrentWidget(), nullptr);
    EXPECT_FALSE(menu.isInputEnabled()) << "no current section counts as blocked";
    EXPECT_FALSE(menu.hasPerspective());
    // The five values are sentinels. The call has no widget to ask and must not overwrite the
    // caller's variables.
    float eye[5] = {1, 2, 3, 4, 5};
    menu.getViewEye(&eye[0], &eye[1], &eye[2], &eye[3], &eye[4]);
    EXPECT_EQ(eye[4], 5.0f) << "untouched without a current widget";
}

// Both forms of one menu file give the same menu.
TEST(GuiMenu, BinaryOnlyMenuLoads)
{
    for (const bool binary : {false, true}) {
        MenuFixture f;
        // One layer name carries an ending and the other does not, so the same file checks that
        // the ending is removed from the stored name.
        const std::string xml = menuXml(
            "<hLayer><layer>h</layer></hLayer><vLayer><layer>v.gut</layer></vLayer>"
            "<section>2</section>");
        if (binary) {
            // The tree repeats the XML element by element, with the draw section stored as a
            // number. No XML file is written in this pass, so the loader has to find the ".gutb"
            // one.
            f.files.access.files["/gui/frame/menu.gutb"] = GutbWriter().build(
                gutbParent("MenuFile", {gutbParent("menu", {gutbParent("hLayer", {gutbText("layer", "h")}),
                                                            gutbParent("vLayer", {gutbText("layer", "v.gut")}),
                                                            gutbNumber("section", 4, 0, false, 2)})}));
        } else {
            f.addMenu("menu", xml);
        }
        f.addLayer("h", {"a"});
        f.addLayer("v", {"b"});
        GuiMenu* menu = f.manager->loadMenu("menu");
        ASSERT_NE(menu, nullptr) << binary;
        EXPECT_EQ(menu->getSectionCount(), 2) << binary;
        EXPECT_EQ(menu->getDrawSection(), 2) << binary;
        EXPECT_EQ(currentLayer(*menu), "h") << binary;
        EXPECT_EQ(menu->getPortraitLayerName(), qid("v")) << "the ending is cut: " << binary;
        EXPECT_EQ(menu->getLandscapeLayerName(), qid("h")) << binary;
        // Loading tells the behaviour twice, and "prepared" comes before "loaded".
        EXPECT_EQ(f.behaviour.ownEvents, (std::vector<std::string>{"onPreparedMenu menu", "onLoadedMenu menu"}));
    }
}

TEST(GuiMenu, AtlasListEntersTheTextureManager)
{
    // The context is declared before the fixture, so it is still there when the fixture and its
    // textures are destroyed.
    const ScopedGlContext gl;
    // A fatal failure inside a constructor leaves only that constructor. This check ends the test
    // itself before any GL work is tried.
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    MenuFixture f;
    f.files.access.files["/gui/textures/atlas/kept/k.xml"] = "<TextureAtlas/>";
    f.files.access.files["/gui/textures/atlas/plain/p.xml"] = "<TextureAtlas/>";
    // The two menus differ in both respects under test: "kept" forces its image to load and is
    // loaded as a resident menu, while "plain" does neither.
    f.addMenu("kept", menuXml(R"(<atlas path="kept/" forceload="TRUE"><file layout="k.xml" image="k.png"/></atlas>)"));
    f.addMenu("plain", menuXml(R"(<atlas path="plain/"><file layout="p.xml" image="p.png"/></atlas>)"));
    ASSERT_NE(f.manager->loadResidentMenu("kept"), nullptr);
    ASSERT_NE(f.manager->loadMenu("plain"), nullptr);
    tvn::gui::GuiTextureManager& textures = f.seam.textures();
    ASSERT_NE(textures.findAtlas("k.xml"), nullptr);
    ASSERT_NE(textures.findAtlas("p.xml"), nullptr);
    EXPECT_TRUE(textures.findAtlas("k.xml")->isResident());
    EXPECT_FALSE(textures.findAtlas("p.xml")->isResident());
    // The image path is "atlas/", then the path attribute "kept/", then the image name "k.png".
    EXPECT_EQ(textures.findAtlas("k.xml")->getImagePath(), "atlas/kept/k.png") << "the path attribute is the folder";
    EXPECT_NE(textures.findCached("/gui/textures/atlas/kept/k.png"), nullptr) << "forceload, in any case";
    // The single texture is "k.png" from the menu with forceload; "p.png" is known through its
    // atlas but has not been loaded.
    EXPECT_EQ(textures.getTextureCount(), 1u) << "without forceload the image waits";
}

TEST(GuiMenu, OrientationLockSkipsASection)
{
    struct Case {
        std::int32_t lock;
        std::int32_t sections;
        bool landscapeLoaded;
        bool portraitLoaded;
    };
    // Lock 0 keeps both sections, 1 keeps landscape only and 2 keeps portrait only.
    for (const Case& c : {Case{0, 2, true, true}, Case{1, 1, true, false}, Case{2, 1, false, true}}) {
        MenuFixture f;
        // The lock has to be set before the menu is loaded, because a skipped section is left out
        // at that point and its layer file is never read.
        f.seam.orientationLock() = c.lock;
        GuiMenu* menu = f.loadTwoSections();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->getSectionCount(), c.sections) << c.lock;
        EXPECT_EQ(sectionWidget(*menu, "h") != nullptr, c.landscapeLoaded)
            << "no file of a skipped section: " << c.lock;
        EXPECT_EQ(sectionWidget(*menu, "v") != nullptr, c.portraitLoaded) << c.lock;
    }
}

TEST(GuiMenu, CurrentSectionFromOrientationAndForcedValue)
{
    struct Case {
        std::int32_t orientation;
        std::int32_t forced;
        const char* sections; // "hv", "h" or "v"
        const char* current;
    };
    // A forced value of 1 means portrait and 2 landscape, and either overrides the screen; 0
    // follows the orientation, where 1 is landscape and 0 portrait. A menu with one section uses
    // it even against these values, as in {1, 1, "h", "h"}.
    const Case cases[] = {
        {1, 0, "hv", "h"}, {1, 1, "hv", "v"}, {1, 2, "hv", "h"}, {0, 0, "hv", "v"},
        {0, 2, "hv", "h"}, {0, 1, "hv", "v"}, {1, 0, "v", "v"},  {0, 0, "h", "h"},
        {1, 1, "h", "h"},  {0, 2, "v", "v"},  {2, 0, "hv", ""}, // neither orientation: nothing chosen
    };
    for (const Case& c : cases) {
        MenuFixture f;
        // Both values are set before loading because loading already chooses the section; this
        // test never calls chooseSection.
        f.seam.orientation() = c.orientation;
        f.seam.forcedOrientation() = c.forced;
        const std::string s = c.sections;
        f.addMenu("m",
                  menuXml((s.find('h') != std::string::npos ? "<hLayer><layer>h</layer></hLayer>" : "") +
                          std::string(s.find('v') != std::string::npos ? "<vLayer><layer>v</layer></vLayer>" : "")));
        f.addLayer("h", {"a"});
        f.addLayer("v", {"b"});
        GuiMenu* menu = f.manager->loadMenu("m");
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(currentLayer(*menu), c.current) << c.orientation << " " << c.forced << " " << c.sections;
    }
}

TEST(GuiMenu, UpdateStepsOnlyTheCurrentSection)
{
    std::vector<std::string> log;
    MenuFixture f;
    f.behaviour.events = &log;
    GuiMenu* menu = f.loadTwoSections();
    ASSERT_NE(menu, nullptr);
    log.clear();
    // The controller joins the landscape section, which the next check confirms is current, so its
    // line shows that the update reached that section.
    menu->getCurrentSection()->addController(std::make_unique<RecordingController>("h", log));
    ASSERT_EQ(menu->getCurrentSection()->getKind(), tvn::gui::GuiMenuSection::kLandscape);

    menu->setSpeed(0.5f);
    menu->update(0.1f);
    // The step is computed in float just as the menu does it, 0.1 times the speed 0.5, so the
    // exact comparison below holds. The log shows it as "0.050000" from the controller and "0.05"
    // from the behaviour because they format it differently.
    const float step = 0.1f * 0.5f;
    EXPECT_EQ(log, (std::vector<std::string>{"onUpdateMenuBegin two", "h:update " + std::to_string(step),
                                             "onUpdateMenuEnd two 0.05"}));
    EXPECT_EQ(menu->getLastStep(), step) << "single precision";
    EXPECT_TRUE(menu->isUpdated());

    log.clear();
    menu->pause();
    menu->update(0.1f);
    EXPECT_TRUE(log.empty()) << "a paused menu sends nothing";
}

TEST(GuiMenu, DrawsOnlyAfterAnUpdateSinceActivation)
{
    MenuFixture f;
    GuiMenu* menu = f.loadTwoSections();
    ASSERT_NE(menu, nullptr);
    menu->setDrawSection(1);
    menu->activate();
    f.behaviour.ownEvents.clear();
    f.behaviour.recordFrames = true;

    menu->drawSection(1);
    EXPECT_TRUE(f.behaviour.ownEvents.empty()) << "not updated since activation";
    // An update with a step of 0 is enough to allow drawing; what counts is that an update took
    // place. Its own events are cleared before the draw is checked.
    menu->update(0.0f);
    f.behaviour.ownEvents.clear();
    menu->drawSection(0);
    EXPECT_TRUE(f.behaviour.ownEvents.empty()) << "another draw section";
    menu->drawSection(1);
    EXPECT_EQ(f.behaviour.ownEvents, (std::vector<std::string>{"onDrawSectionBegin two", "onDrawSectionEnd two"}));

    f.behaviour.ownEvents.clear();
    menu->pause();
    menu->drawSection(1);
    // Resuming lifts the pause, but the new activation forgets the earlier update, so the second
    // draw is silent for a different reason than the first. The single check below covers both.
    menu->resume();
    menu->activate();
    menu->drawSection(1);
    EXPECT_TRUE(f.behaviour.ownEvents.empty()) << "paused, then activated again";
}

TEST(GuiMenu, QueriesTakeThePortraitWidgetFirst)
{
    MenuFixture f;
    GuiMenu* menu = f.loadTwoSections();
    ASSERT_NE(menu, nullptr);
    GuiWidget* h = sectionWidget(*menu, "h");
    GuiWidget* v = sectionWidget(*menu, "v");
    ASSERT_NE(h, nullptr);
    ASSERT_NE(v, nullptr);
    // The hit of each widget is fetched directly first, which gives the menu's answers something
    // to be compared with.
    IGuiCollisionNode* hHit = nullptr;
    IGuiCollisionNode* vHit = nullptr;
    ASSERT_TRUE(h->findCollision(hHit, {}));
    ASSERT_TRUE(v->findCollision(vHit, {}));

    IGuiCollisionNode* found = nullptr;
    ASSERT_TRUE(menu->findCollision(found, {}));
    EXPECT_EQ(found, vHit) << "a hit in both sections: the portrait one";

    std::vector<IGuiCollisionNode*> hits;
    menu->collectCollision(hits, {});
    EXPECT_EQ(hits, (std::vector<IGuiCollisionNode*>{vHit, hHit}));

    std::vector<tvn::gui::IGuiWidgetNode*> faces;
    menu->collectWidget(faces, {});
    // The order is v's back node at 0, c at 1, h's back node at 2, then a at 3 and b at 4. The
    // indexes used in the rest of this test rely on it.
    ASSERT_EQ(faces.size(), 5u) << "v: back node, c; h: back node, a, b";
    std::vector<tvn::gui::WidgetNode*> roots;
    for (tvn::gui::IGuiWidgetNode* face : faces) {
        roots.push_back(face->getNode()->asWidgetNode());
    }
    EXPECT_EQ(roots[1]->getName(), qid("c"));
    EXPECT_EQ(roots[4]->getName(), qid("b"));

    // The variable starts with a real hit so that a cleared or replaced value would be noticed.
    IGuiCollisionNode* untouched = hHit;
    EXPECT_FALSE(menu->findCollision(untouched, qid("nothing")));
    EXPECT_EQ(untouched, hHit) << "out is left alone without a hit";

    std::vector<tvn::gui::IGuiNode*> visited;
    menu->forEachNode(qid("nothing"), [&visited](tvn::gui::IGuiNode* node) { visited.push_back(node); });
    EXPECT_TRUE(visited.empty());

    // The behaviour overrides nothing, as only its address is compared.
    struct Behaviour : tvn::gui::IGuiWidgetBehavior {
    } behaviour;
    menu->addWidgetBehavior(&behaviour, qid("c"));
    // The filter is matched against a node's Tag and not its name. The node named "c" has no Tag,
    // so it is passed over, while the empty filter below reaches nodes in both sections.
    EXPECT_EQ(roots[1]->getPageListener(), nullptr) << "c has no Tag";
    menu->addWidgetBehavior(&behaviour, {});
    EXPECT_EQ(roots[1]->getPageListener(), &behaviour);
    EXPECT_EQ(roots[3]->getPageListener(), &behaviour) << "both sections";
    menu->removeWidgetBehavior(&behaviour, {});
    EXPECT_EQ(roots[3]->getPageListener(), nullptr);
}

TEST(GuiMenu, PriorityReachesWidgetsAndHitAreasAndResortsWhenActive)
{
    MenuFixture f;
    GuiMenu* menu = f.loadTwoSections();
    ASSERT_NE(menu, nullptr);
    // The message about the active list is captured at this level; it is the test's only sign that
    // the list was sorted again.
    ScopedLogThreshold info(orlet::OlLogLevel::Info);
    CapturingSink log;

    menu->setPriority(7);
    EXPECT_EQ(menu->getPriority(), 7);
    std::vector<IGuiCollisionNode*> hits;
    menu->collectCollision(hits, {});
    // The exact count also keeps the loop over the hits from passing with nothing to check.
    ASSERT_EQ(hits.size(), 2u);
    for (GuiWidget* widget : {sectionWidget(*menu, "h"), sectionWidget(*menu, "v")}) {
        EXPECT_EQ(widget->getPriority(), 7);
    }
    for (IGuiCollisionNode* hit : hits) {
        EXPECT_EQ(hit->getNode()->asCollisionNode()->getPriority(), 7);
    }
    EXPECT_FALSE(log.contains("priority")) << "an inactive menu keeps the active list alone";

    // The test puts the menu into the active list by hand and then activates it, so that the next
    // priority change has an active menu to act on.
    f.seam.push(tvn::gui::GuiManagerTestSeam::Array::Active, menu);
    menu->activate();
    menu->setPriority(9);
    // The line carries the new priority, so the list was sorted after the value 9 was stored.
    EXPECT_TRUE(log.contains("name : two, priority: 9"));
}

TEST(GuiMenu, RootRangesNumberThePortraitRootsFirst)
{
    struct Case {
        const char* layer;
        std::int32_t first;
        std::int32_t end;
    };
    MenuFixture f;
    GuiMenu* menu = f.loadTwoSections();
    ASSERT_NE(menu, nullptr);
    // Ranges include the first index and exclude the end. Layer v has one root and takes [0, 1); h
    // has two and follows with [1, 3). An unknown layer gets the empty range 0 to 0 instead of
    // leaving the -1 values.
    for (const Case& c : {Case{"v", 0, 1}, Case{"h", 1, 3}, Case{"x", 0, 0}}) {
        std::int32_t first = -1;
        std::int32_t end = -1;
        menu->getRootRange(c.layer, &first, &end);
        EXPECT_EQ(first, c.first) << c.layer;
        EXPECT_EQ(end, c.end) << c.layer;
    }

    // A menu with only "vLayer" on a landscape screen.
    f.addMenu("portrait", menuXml("<vLayer><layer>v</layer></vLayer>"));
    // The layer file "v" already exists from the first menu, so only a new menu file is needed
    // here.
    GuiMenu* portrait = f.manager->loadMenu("portrait");
    ASSERT_NE(portrait, nullptr);
    EXPECT_EQ(currentLayer(*portrait), "v");
    std::int32_t first = -1;
    std::int32_t end = -1;
    portrait->getRootRange("v", &first, &end);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(end, 1);
}

TEST(GuiMenu, RequestsReachBothWidgetsOrTheCurrentOne)
{
    MenuFixture f;
    GuiMenu* menu = f.loadTwoSections();
    ASSERT_NE(menu, nullptr);
    GuiWidget* h = sectionWidget(*menu, "h"); // current
    GuiWidget* v = sectionWidget(*menu, "v");

    menu->setScale(2.0f, 3.0f);
    menu->setRotation(10.0f, 20.0f, 30.0f);
    menu->setPosition(5.0f, 6.0f);
    for (GuiWidget* widget : {h, v}) {
        EXPECT_EQ(widget->getTransform().getScale(), (std::array<float, 2>{2.0f, 3.0f}));
        EXPECT_EQ(widget->getTransform().getRotation(), (std::array<float, 3>{10.0f, 20.0f, 30.0f}));
    }
    EXPECT_EQ(h->getTransform().getPosition(), (std::array<float, 2>{5.0f, 6.0f}));
    EXPECT_EQ(v->getTransform().getPosition(), (std::array<float, 2>{0.0f, 0.0f})) << "current only";

    EXPECT_TRUE(menu->isInputEnabled());
    menu->setInputEnabled(false);
    // Blocking input sets bit 64 on both widgets, and the menu counts as enabled only while no
    // flag is set.
    EXPECT_EQ(h->getFlags(), 64u);
    EXPECT_EQ(v->getFlags(), 64u);
    EXPECT_FALSE(menu->isInputEnabled());
    // Passing false sets the bit, so the flags go from 64 to 66. Enabling input then clears 64 and
    // leaves 2, which still blocks; passing true for bit 2 brings them to 0 and input returns.
    menu->setWidgetFlags(false, 2);
    menu->setInputEnabled(true);
    EXPECT_EQ(v->getFlags(), 2u) << "only bit 64 is the menu's own switch";
    EXPECT_FALSE(menu->isInputEnabled());
    menu->setWidgetFlags(true, 2);
    EXPECT_TRUE(menu->isInputEnabled());

    menu->pause();
    // Pausing switches input registration off on both widgets, not just the current one, and
    // resuming switches both on again.
    EXPECT_FALSE(h->isInputRegistrationOn());
    EXPECT_FALSE(v->isInputRegistrationOn());
    menu->resume();
    EXPECT_TRUE(h->isInputRegistrationOn());
    EXPECT_TRUE(v->isInputRegistrationOn());

    // Activation undoes what a transition left on both widgets.
    h->getTransform().setOpacity(0.25f);
    v->getTransform().setOffset(10.0f, 0.0f);
    menu->activate();
    EXPECT_EQ(h->getTransform().getOpacity(), 1.0f);
    EXPECT_EQ(v->getTransform().getOffset(), (std::array<float, 2>{0.0f, 0.0f}));
}

TEST(GuiMenu, ImageAssetsOfBothWidgets)
{
    for (const bool resident : {false, true}) {
        // A new context is made for each pass and declared before the fixture, so the images
        // loaded in a pass are gone before their context is.
        const ScopedGlContext gl;
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        MenuFixture f;
        f.addMenu("two", twoSections("h", "v"));
        f.addLayer("h", {"a"});
        f.addLayer("v", {"b"});
        GuiMenu* menu = resident ? f.manager->loadResidentMenu("two") : f.manager->loadMenu("two");
        ASSERT_NE(menu, nullptr);
        const orlet::OlQID label = qid("icon");
        menu->setImageAsset(label, "icon.png", false, false);
        // The state is a sum over the two widgets: 1 when the landscape image is loaded and 3 when
        // both are, which leaves 2 for portrait. Setting the asset alone loads nothing, so it
        // starts at 0.
        EXPECT_EQ(menu->getImageAssetState(label), 0);
        sectionWidget(*menu, "h")->ensureImageLoaded(label);
        EXPECT_EQ(menu->getImageAssetState(label), 1) << "landscape only";
        menu->loadImageAssets();
        EXPECT_EQ(menu->getImageAssetState(label), 3);

        menu->unloadImageAssets();
        EXPECT_EQ(menu->getImageAssetState(label), resident ? 3 : 0) << "a resident menu keeps its images";
        // In the pass that is not resident the images were just unloaded. Loading them again gives
        // the release below something to drop in both passes.
        menu->loadImageAsset(label);
        menu->releaseImageAssets();
        EXPECT_EQ(menu->getImageAssetState(label), 0) << "releasing ignores the resident flag: " << resident;
    }
}

TEST(GuiMenu, DestructionDeletesThePortraitSectionFirst)
{
    // The controllers write to this log while they are deleted, so it is declared before the
    // fixture that holds them.
    std::vector<std::string> log;
    MenuFixture f;
    GuiMenu* menu = f.loadTwoSections();
    ASSERT_NE(menu, nullptr);
    // The landscape controller is added first, so "v:deleted" coming first below cannot be
    // explained by the order in which they were added.
    menu->getCurrentSection()->addController(std::make_unique<RecordingController>("h", log));
    f.seam.orientation() = 0;
    menu->chooseSection();
    menu->getCurrentSection()->addController(std::make_unique<RecordingController>("v", log));

    // Unloading through the manager destroys the menu at once, so both lines are present as soon
    // as the call returns.
    f.manager->unloadMenu(qid("two"));
    EXPECT_EQ(log, (std::vector<std::string>{"v:deleted", "h:deleted"}));
}

} // namespace
} // namespace dravel::test::menu
