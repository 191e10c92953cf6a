// The manager's name ids, lookups, listener lists and the operations it
// hands on to its sub-managers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "../timeline/TimeLineTestSupport.h"
#include "../touch/ScriptedTouchDriver.h"
#include "CapturingSink.h"
#include "GuiManagerTestSeam.h"
#include "ManagerTestSupport.h"
#include "../../../tvngui/src/component/ButtonComponentNode.h"
#include "../../../tvngui/src/component/ComponentNode.h"
#include "../../../tvngui/src/component/CustomComponentNode.h"
#include "tvn/gui/GuiCursor.h"
#include "../../../tvngui/src/text/GuiFontSprite.h"
#include "../NodeHandle.h"
#include "tvn/gui/GuiInterface.h"
#include "tvn/gui/GuiNames.h"
#include "tvn/gui/NodeTimeLine.h"
#include "../../../tvngui/src/component/ScrollviewComponentNode.h"
#include "tvn/gui/WidgetNode.h"

namespace {

using dravel::test::CapturingSink;
using dravel::test::kLabelType;
using dravel::test::makeInitializedManager;
using dravel::test::makeMenu;
using dravel::test::ManagerPtr;
using dravel::test::MenuRef;
using dravel::test::NodeHandle;
using dravel::test::RecordingCursor;
using dravel::test::ScopedMemoryFiles;
using dravel::test::WidgetRef;
using dravel::test::xmlLabel;
using dravel::test::xmlList;
using dravel::test::xmlTimeLine;
using orlet::OlQID;
using tvn::gui::CollisionNode;
using tvn::gui::ComponentNode;
using tvn::gui::GuiInterface;
using tvn::gui::GuiManager;
using tvn::gui::GuiManagerTestSeam;
using tvn::gui::GuiMenu;
using tvn::gui::GuiWidget;
using tvn::gui::IGuiEventListener;

// Builds the expected id straight from the hash function, so the checks below do not depend on
// makeQID to confirm itself.
OlQID hashed(const char* text)
{
    OlQID id;
    OlQID::fromHash(id, text);
    return id;
}

// Counts captured texts rather than occurrences: a text that contains the phrase twice still adds
// one.
int lengthWarnings(const CapturingSink& sink)
{
    int count = 0;
    for (const std::string& text : sink.texts()) {
        count += text.find("length over!") != std::string::npos ? 1 : 0;
    }
    return count;
}

TEST(GuiManager, MakeQidHashesLongNames)
{
    ManagerPtr manager = makeInitializedManager();
    // The two names sit on either side of the limit: an id holds 15 characters, so the first is
    // one byte too long and the second is exactly what remains when it is cut.
    const char* sixteen = "menu_config_main"; // 16 bytes
    const char* fifteen = "menu_config_mai";  // 15 bytes
    struct Case {
        bool hash;
        const char* name;
        OlQID expected;
        int warnings;
    };
    // Hashing matters only past the limit. Sixteen bytes are hashed with the option on, and cut to
    // fifteen with one warning when it is off; fifteen bytes are taken as they are either way. A
    // null name gives the default id without a warning.
    const Case cases[] = {
        {true, sixteen, hashed(sixteen), 0}, {false, sixteen, OlQID(fifteen), 1}, {true, fifteen, OlQID(fifteen), 0},
        {false, fifteen, OlQID(fifteen), 0}, {true, nullptr, OlQID(), 0},
    };
    for (const Case& c : cases) {
        manager->setHashLongNames(c.hash);
        // The sink has to exist before the call to catch its output, and a new one per row keeps
        // the warning counts from adding up.
        CapturingSink sink;
        const OlQID id = manager->makeQID(c.name);
        EXPECT_EQ(id, c.expected) << (c.name ? c.name : "null") << " hash " << c.hash;
        EXPECT_EQ(lengthWarnings(sink), c.warnings) << (c.name ? c.name : "null") << " hash " << c.hash;
        if (c.warnings == 1) {
            // The message quotes the whole name, not the cut one, with its length and the limit.
            EXPECT_TRUE(sink.contains("<OlQID> length over! 'menu_config_main' (16 > 15)"));
        }
    }
    // A hash fills the id completely, all 15 characters.
    EXPECT_EQ(std::strlen(hashed(sixteen).c_str()), 15u);
}

TEST(GuiManager, MakeLayerQidCutsOnlyALayoutExtension)
{
    ManagerPtr manager = makeInitializedManager();
    struct Case {
        const char* fileName;
        const char* expected;
    };
    // Only the last extension is looked at, and it must match in full and in case: "a.b.gutb"
    // loses just ".gutb", while ".gutbx" and ".GUT" stay part of the name.
    const Case cases[] = {
        {"title.gutb", "title"},
        {"title.gut", "title"},
        {"title.xml", "title"},
        {"title", "title"},
        {"a.b.gutb", "a.b"},
        {"title.png", "title.png"},
        {"title.gutbx", "title.gutbx"},
        {"title.GUT", "title.GUT"},
        {".gut", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(manager->makeLayerQID(c.fileName), manager->makeQID(c.expected)) << c.fileName;
    }
    // With hashing on the cut name is what gets hashed.
    manager->setHashLongNames(true);
    // The cut name still has 19 characters, over the limit of 15, so it is hashed. Hashing before
    // cutting would give a different id for the same layer.
    EXPECT_EQ(manager->makeLayerQID("layer_of_the_config.gutb"), hashed("layer_of_the_config"));
}

TEST(GuiManager, RemoveEventListenerChecksTheIndex)
{
    ManagerPtr manager = makeInitializedManager();
    GuiManagerTestSeam seam(*manager);
    // Eleven lists make 0 to 10 the valid indexes. The numbers used below depend on it: 10 is the
    // last valid one and 11 the first past the end.
    ASSERT_EQ(seam.listenerListCount(), 11u);
    // Listeners are only compared, never called.
    int storage[2];
    auto* first = reinterpret_cast<IGuiEventListener*>(&storage[0]);
    auto* second = reinterpret_cast<IGuiEventListener*>(&storage[1]);
    seam.listeners(3) = {first, second, first};
    seam.listeners(10) = {first};

    // One index below the range, the first above it and one further on; each must leave the lists
    // as they were.
    for (int index : {-1, 11, 12}) {
        manager->removeEventListener(first, index);
    }
    EXPECT_EQ(seam.listeners(3), (std::vector<IGuiEventListener*>{first, second, first}));
    EXPECT_EQ(seam.listeners(10), (std::vector<IGuiEventListener*>{first}));

    // Both entries of the same listener go in one call and the order of the rest is kept. List 10
    // holds that listener too and must not be touched.
    manager->removeEventListener(first, 3);
    EXPECT_EQ(seam.listeners(3), (std::vector<IGuiEventListener*>{second}));
    EXPECT_EQ(seam.listeners(10), (std::vector<IGuiEventListener*>{first}));
    manager->removeEventListener(first, 10);
    EXPECT_TRUE(seam.listeners(10).empty());
}

TEST(GuiManager, LookupsFindTheFirstMatchOrNull)
{
    ManagerPtr manager = makeInitializedManager();
    GuiManagerTestSeam seam(*manager);
    MenuRef first = makeMenu("dialog");
    MenuRef second = makeMenu("dialog");
    MenuRef capture = makeMenu("capture");
    // The order of adoption matters: of the two menus named "dialog" the lookup has to return the
    // one adopted first, and the shorter "dialo" must match neither.
    for (GuiMenu* menu : {first.get(), second.get(), capture.get()}) {
        seam.adopt(menu);
    }
    EXPECT_EQ(manager->findMenu(OlQID("dialog")), first.get());
    EXPECT_EQ(manager->findMenu(OlQID("dialo")), nullptr);

    EXPECT_EQ(manager->findInputCaptureMenu(), nullptr);
    // Capturing and being active are both required. The second menu is activated as well but does
    // not capture, so it must not be returned.
    capture->setInputCapture(true);
    EXPECT_EQ(manager->findInputCaptureMenu(), nullptr) << "capturing but not active";
    capture->activate();
    second->activate();
    EXPECT_EQ(manager->findInputCaptureMenu(), capture.get());

    // "red" stands twice to show that the first one wins, and "redd" lies between "red" and
    // "redder" to show that neither a prefix nor a longer text is accepted.
    seam.colorSets() = {{"red"}, {"redder"}, {"red"}};
    seam.fontSets().assign(2, tvn::gui::GuiFontSet{});
    seam.fontSets()[0].label = "Common";
    seam.fontSets()[1].label = "Title";
    // The addresses point into the manager's own list, so the result is compared by identity, not
    // by equal content.
    EXPECT_EQ(manager->findNamedEntry("red"), &seam.colorSets()[0]);
    EXPECT_EQ(manager->findNamedEntry("redd"), nullptr);
    EXPECT_EQ(manager->findFontSet("Title"), &seam.fontSets()[1]);
    EXPECT_EQ(manager->findFontSet("Titles"), nullptr);
}

TEST(GuiManager, ResetMenuTimelinesRestartsBothSections)
{
    // One root whose timeline starts with "in" and has "idle" further on.
    const std::string timeLine =
        xmlTimeLine({xmlList(kLabelType, {xmlLabel(0, "Play", "in"), xmlLabel(30, "Stop", "in_end"),
                                          xmlLabel(40, "Play", "idle"), xmlLabel(50, "Stop", "idle_end")})});
    ScopedMemoryFiles files;
    // Both layers get the same content, so the same checks can run over the two of them.
    for (const char* layer : {"timed_h", "timed_v"}) {
        files.access.files[std::string("/gui/layers/") + layer + ".gut"] =
            "<Layer><Widgets><WidgetNode><Name>r</Name><Children/>" + timeLine + "</WidgetNode></Widgets></Layer>";
    }
    // The menu names one layer for each orientation, which is why two layers are expected after
    // loading although the menu is a single one.
    files.access.files["/gui/frame/both.xml"] =
        "<MenuFile><menu><hLayer><layer>timed_h</layer></hLayer><vLayer><layer>timed_v</layer></vLayer></menu>"
        "</MenuFile>";
    ManagerPtr manager = makeInitializedManager();
    manager->setRootPath("/gui", "");
    GuiMenu* both = manager->loadMenu("both");
    ASSERT_NE(both, nullptr);
    std::vector<GuiWidget*> layers = GuiManagerTestSeam(*manager).layers();
    ASSERT_EQ(layers.size(), 2u);
    // A menu without sections stands first in the list passed to the reset; it must be passed over
    // without stopping the menu after it.
    MenuRef none = makeMenu("none");

    for (GuiWidget* layer : layers) {
        tvn::gui::NodeTimeLine* played = layer->getRoot(0)->getTimeLine();
        // Playing "idle" and stepping on by 0.1 s moves the label and the time away from the
        // start, so a reset that did nothing could not pass the checks below.
        ASSERT_TRUE(played->play(OlQID("idle")));
        played->advance(0.1f);
    }
    manager->resetMenuTimelines({none.get(), both});
    for (GuiWidget* layer : layers) {
        const tvn::gui::NodeTimeLine* played = layer->getRoot(0)->getTimeLine();
        EXPECT_TRUE(played->isPlaying());
        EXPECT_EQ(played->getCurrentLabel(), OlQID("in"));
        EXPECT_FLOAT_EQ(played->getTime(), 0.0f);
    }
}

TEST(GuiManager, PressedElementLetsItsTouchGo)
{
    ManagerPtr manager = makeInitializedManager();
    GuiManagerTestSeam seam(*manager);
    CollisionNode hit;
    ComponentNode button;
    // The link is made in both directions: the button knows its hit area and the hit area its
    // component. The release depends on the second link, as the node without a component further
    // down shows.
    button.setCollisionNode(&hit);
    hit.setComponent(&button);
    hit.setSize(10.0f, 10.0f);
    dravel::test::CollisionEventRecorder events;
    hit.addListener(&events);
    dravel::test::touchPress(hit, 5, 5);

    seam.setPressedElement(&hit);
    // The touch ends with onLeave and onEnd, and no click is reported.
    manager->releasePressedElement();
    EXPECT_FALSE(hit.isPressed());
    EXPECT_EQ(events.names(), (std::vector<std::string>{"onDown", "onLeave", "onEnd"}));
    EXPECT_EQ(hit.getLastNotifyFlag(), 0);
    EXPECT_EQ(seam.pressedElement(), nullptr);

    // Without a component only the record goes.
    CollisionNode loose;
    loose.setSize(10.0f, 10.0f);
    dravel::test::touchPress(loose, 5, 5);
    seam.setPressedElement(&loose);
    manager->releasePressedElement();
    // Without a component the node keeps its press and the manager just forgets it, so the two
    // states must be checked separately.
    EXPECT_TRUE(loose.isPressed());
    EXPECT_EQ(seam.pressedElement(), nullptr);
}

TEST(GuiManager, CapturedTouchesGoToADraggingScrollView)
{
    ManagerPtr manager = makeInitializedManager();
    GuiManagerTestSeam seam(*manager);
    // The scroll view's own hit area is "captured"; a fast stroke on it
    // drags even without a view, and the drag holds the hit area.
    tvn::gui::ScrollviewComponentNode scroll;
    tvn::gui::WidgetNode root;
    CollisionNode captured(nullptr, &root), other(nullptr, &root), outside(nullptr, &root);
    // Two hit areas share the item inside the scroll view, the third belongs to a component with
    // no scroll container. That separates being in a scrolling area from being the node whose
    // touch is dragged.
    ComponentNode item, loose;
    item.setScrollContainer(&scroll);
    captured.setComponent(&item);
    other.setComponent(&item);
    outside.setComponent(&loose);
    // The node serves as the scroll view's hit area and also needs the scroll view as a listener,
    // since the drag starts from the move events it passes on.
    scroll.setCollisionNode(&captured);
    captured.addListener(&scroll);
    dravel::test::CollisionEventRecorder capturedEvents, otherEvents, outsideEvents;
    captured.addListener(&capturedEvents);
    other.addListener(&otherEvents);
    outside.addListener(&outsideEvents);
    for (CollisionNode* node : {&captured, &other, &outside}) {
        node->setSize(100.0f, 100.0f);
        dravel::test::touchPress(*node, 5, 5);
    }
    // Forty units within a single frame of 1/60 s is the fast stroke. If it failed to start a
    // drag, the checks further down would prove nothing, hence the ASSERT.
    dravel::test::touchMove(captured, 45, 5, 1.0f / 60.0f);
    ASSERT_TRUE(scroll.isDragCaptured());
    // A touch pass over the three records them as the hit nodes.
    tvn::gui::GuiCollisionList& hits = seam.systemCollisions();
    for (CollisionNode* node : {&outside, &other, &captured}) {
        hits.add(node);
    }
    // The added nodes have to be made active before touches are dispatched, or the pass would have
    // nothing to record.
    hits.rebuildActive();
    tvn::gui::TouchRecord tap;
    tap.type = tvn::gui::TouchType::Stationary;
    tap.x = 5;
    tap.y = 5;
    const tvn::gui::TouchRecord* taps[] = {&tap};
    hits.dispatchTouches(taps, 1, false);
    // The drag focuses the hit area while its move is told, and a focused
    // node's hold step sends no onPress.
    const std::vector<std::string> pressed{"onDown"};
    const std::vector<std::string> dragged{"onDown", "onMove"};
    const std::vector<std::string> cancelled{"onDown", "onMove", "onCancel", "onEnd"};

    // The drag is in progress already, so the mode alone is what holds the cancel back; the same
    // call goes through once the mode is off.
    seam.fixedSetupMode() = true;
    manager->cancelCapturedTouches();
    EXPECT_EQ(capturedEvents.names(), dragged) << "nothing in fixed set-up mode";

    seam.fixedSetupMode() = false;
    manager->cancelCapturedTouches();
    EXPECT_EQ(capturedEvents.names(), cancelled);
    EXPECT_FALSE(captured.isPressed());
    EXPECT_FALSE(scroll.isDragCaptured());
    // This node shares the item and its scroll container with the dragged one and keeps its press
    // all the same, because the drag does not hold it.
    EXPECT_EQ(otherEvents.names(), pressed);
    EXPECT_EQ(outsideEvents.names(), pressed);

    // A touch that has not dragged keeps its press.
    dravel::test::touchPress(captured, 5, 5);
    manager->cancelCapturedTouches();
    EXPECT_TRUE(captured.isPressed());
    // The hit area goes before the scroll view here.
    captured.removeListener(&scroll);
    scroll.setCollisionNode(nullptr);
}

TEST(GuiManager, FontForwardsNeedAFontCreator)
{
    ManagerPtr bare(new GuiManager()); // not initialized: no font manager
    orlet::dw::OlRefPtr<tvn::gui::GuiFontSprite> font;
    // Without a font manager the loads report false, unloading does nothing, and createFont leaves
    // the caller's reference as it was, here null.
    EXPECT_FALSE(bare->loadFont(OlQID("main"), "/font/main.otf"));
    EXPECT_FALSE(bare->loadFontFromMemory(OlQID("main"), "x", 1, "mem"));
    bare->unloadFont(OlQID("main"));
    bare->createFont(font, "text", "Common", 24, 1);
    EXPECT_EQ(font.get(), nullptr);

    ManagerPtr manager = makeInitializedManager();
    GuiManagerTestSeam seam(*manager);
    seam.setScreenWidth(1920);
    tvn::gui::GuiFontCreator& creator = *seam.fonts()->getCreator();
    seam.fonts()->initialize();
    // The test needs this font file installed on the machine; the glyph checks below rest on it
    // having loaded.
    EXPECT_TRUE(manager->loadFont(OlQID("main"), "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    EXPECT_TRUE(creator.hasFont(OlQID("main")));
    // Three bytes cannot form a font, so the failure comes from the data and not from a missing
    // font manager as above.
    EXPECT_FALSE(manager->loadFontFromMemory(OlQID("sub"), "abc", 3, "memory")) << "not a font";
    // Rendered before the call returns: one line with the glyph layer and
    // the outline layer set up.
    manager->createFont(font, "Hello", "main", 24, 1);
    ASSERT_NE(font.get(), nullptr);
    EXPECT_EQ(font->getLineCount(), 1u);
    float width = 0.0f;
    float height = 0.0f;
    font->getSize(width, height, false);
    // A loose lower bound, two times the size for five glyphs, because the exact width depends on
    // the font.
    EXPECT_GT(width, 24.0f * 2) << "five glyphs";
    EXPECT_GT(height, 0.0f);
    EXPECT_GT(font->layer(tvn::gui::GuiFontSprite::kOutline).padHeight(), 0);
    EXPECT_EQ(font->layer(tvn::gui::GuiFontSprite::kDropShadow).padHeight(), 0) << "no other effect";
    // "Common" was not loaded in this creator. In contrast to the manager without fonts, the call
    // still replaces the reference, with an image that has no lines.
    manager->createFont(font, "Hello", "Common", 24, 1);
    ASSERT_NE(font.get(), nullptr) << "a font the creator lacks gives an empty image";
    EXPECT_EQ(font->getLineCount(), 0u);
    manager->unloadFont(OlQID("main"));
    EXPECT_FALSE(creator.hasFont(OlQID("main")));
}

TEST(GuiManager, ClearingTheFocusCursorFlagFadesTheCursorOut)
{
    ManagerPtr manager = makeInitializedManager();
    EXPECT_TRUE(manager->getFocusCursorFlag());
    // The flag has to change even when there is no cursor to act on.
    manager->setFocusCursorFlag(false); // no cursor: nothing to fade
    EXPECT_FALSE(manager->getFocusCursorFlag());

    auto cursor = std::make_shared<RecordingCursor>();
    manager->setCursor(cursor);
    EXPECT_EQ(manager->getCursor(), cursor);
    // The flag is false from the step before, so it is raised first to get a real change from true
    // to false. The single "hide" also shows that raising it makes no call of its own.
    manager->setFocusCursorFlag(true);
    manager->setFocusCursorFlag(false);
    EXPECT_EQ(cursor->ownCalls, std::vector<std::string>{"hide"});

    manager->setCursor(nullptr);
    manager->setFocusCursorFlag(false);
    // The count stays at one: once the cursor is taken away, clearing the flag no longer reaches
    // it.
    EXPECT_EQ(cursor->ownCalls.size(), 1u);
}

// Requests to collision nodes: each list keeps only objects that name a
// node; a take finds the first live request whose object addresses the node
// by its kind (a hit area itself, a button's hit area), drops the requests
// whose object is gone on the way, and leaves the other lists alone.
TEST(GuiManager, CollisionRequestsAreTakenByTheNodeTheyAddress)
{
    using Requests = GuiManagerTestSeam::Requests;
    using Request = void (GuiManager::*)(const std::weak_ptr<GuiInterface>&);
    using Take = std::shared_ptr<GuiInterface> (GuiManager::*)(const CollisionNode&);
    // The member pointers let one test body run over the three lists; a new kind of request needs
    // just one more row.
    struct List {
        const char* name;
        Requests list;
        Request request;
        Take take;
    };
    const List lists[] = {
        {"leave", Requests::Leave, &GuiManager::requestLeave, &GuiManager::takeLeaveRequest},
        {"enter", Requests::Enter, &GuiManager::requestEnter, &GuiManager::takeEnterRequest},
        {"click", Requests::Click, &GuiManager::requestClick, &GuiManager::takeClickRequest},
    };

    // a and b are hit areas; the button's is b. The scroll view and the plain
    // component hold a as their hit area, but their kinds address nothing.
    CollisionNode a;
    CollisionNode b;
    tvn::gui::ButtonComponentNode button(nullptr, nullptr);
    button.setCollisionNode(&b);
    // A button with no hit area: its kind could address a node, but there is none to compare, so
    // its request matches nothing.
    tvn::gui::ButtonComponentNode bareButton(nullptr, nullptr);
    tvn::gui::ScrollviewComponentNode scrollview;
    scrollview.setCollisionNode(&a);
    tvn::gui::CustomComponentNode custom(nullptr, nullptr);
    custom.setCollisionNode(&a);

    for (const List& l : lists) {
        SCOPED_TRACE(l.name);
        ManagerPtr manager = makeInitializedManager();
        GuiManager& m = *manager;
        GuiManagerTestSeam seam(m);
        // Not const, as it is reset later on. It names a and is queued first, so while alive it
        // would be the first match for a.
        auto gone = std::make_shared<NodeHandle>(&a);
        const auto namesNothing = std::make_shared<NodeHandle>(nullptr);
        const auto onScrollview = std::make_shared<NodeHandle>(&scrollview);
        const auto onCustom = std::make_shared<NodeHandle>(&custom);
        const auto onBareButton = std::make_shared<NodeHandle>(&bareButton);
        const auto onButton = std::make_shared<NodeHandle>(&button);
        const auto onA = std::make_shared<NodeHandle>(&a);
        const auto onB = std::make_shared<NodeHandle>(&b);

        (m.*l.request)(std::weak_ptr<GuiInterface>());
        (m.*l.request)(namesNothing);
        EXPECT_EQ(seam.requestCount(l.list), 0u) << "kept only when it locks and names a node";
        // The braces copy the shared pointers, and the copies live until the loop ends. The reset
        // therefore has to come after the loop, or the object would stay alive. The order is part
        // of the test as well: the button's request goes in before the one naming b itself.
        for (const auto& target : {gone, onScrollview, onCustom, onBareButton, onButton, onA, onB}) {
            (m.*l.request)(target);
        }
        // Requests that address no node are kept too: on the way in, only a live object that names
        // a node is asked for, and the kind is looked at when a request is taken.
        ASSERT_EQ(seam.requestCount(l.list), 7u);
        // The lists hold weak references, so the object dies here and its request stays behind as
        // an empty entry.
        gone.reset();

        for (const List& other : lists) {
            if (other.list != l.list) {
                // The same node is asked for through the other two lists; a store shared between
                // them would hand out the request for a here.
                EXPECT_EQ((m.*other.take)(a), nullptr) << other.name;
            }
        }
        // The search drops the dead entry, passes the scroll view, the custom component and both
        // buttons, and takes the sixth request. Two of seven are gone, which leaves five.
        EXPECT_EQ((m.*l.take)(a), onA);
        EXPECT_EQ(seam.requestCount(l.list), 5u) << "the gone object's request dropped, a's taken";
        // The scroll view and the custom component still hold a as their hit area and are still
        // queued, yet they must not be handed out for it.
        EXPECT_EQ((m.*l.take)(a), nullptr);
        EXPECT_EQ((m.*l.take)(b), onButton) << "the first of two requests for b";
        EXPECT_EQ((m.*l.take)(b), onB);
        EXPECT_EQ((m.*l.take)(b), nullptr);
        // Left over are the scroll view, the custom component and the bare button: a take that
        // finds no match keeps live requests in the list.
        EXPECT_EQ(seam.requestCount(l.list), 3u);
    }
}

} // namespace
