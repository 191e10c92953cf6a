// The gallery top over the "gallery" fixture: which buttons the progress
// and the debug switches show and how the shown ones close up from the top,
// the decision's flag word and marker, the focus cursor, and the focus
// sound's rules. Sounds
// go to a recording library; animation events are sent by calling the
// menu's animation callback, as the layout's timelines would.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "../../../tvngui/manager/GuiManagerTestSeam.h"
#include "CapturingSink.h"
#include "FileBytes.h"
#include "Fixtures.h"
#include "GalleryRequests.h"
#include "RecordingMenuSounds.h"
#include "dravel/fw/config/DravelConfig.h"
#include "game/app/frame/MainFrame.h"
#include "game/app/gamedata/SceneFlowData.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/gamedata/zym/GameDataRoot.h"
#include "game/app/menu/GalleryProgress.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/menu/MenuGallery.h"
#include "game/app/view/LayoutNodes.h"
#include "tvn/gui/GuiMenu.h"
#include "tvn/gui/GuiNode.h"

namespace dravel::test::menus::gallerytop {
namespace {

namespace menu = mirel::app::menu;
namespace gamedata = mirel::app::gamedata;
namespace DravelConfig = dravel::fw::util::DravelConfig;
using tvn::gui::GuiNode;

// count() compares recorded lines whole, so the file name and the trailing number both have to
// match exactly.
constexpr const char* kFocusSound = "create se15_btnon.fcd 1";
constexpr const char* kDecideSound = "create se01_decide.fcd 1";

std::int32_t count(const std::vector<std::string>& lines, const char* line)
{
    return static_cast<std::int32_t>(std::count(lines.begin(), lines.end(), line));
}

// Holds one loaded gallery menu per test together with the global game data it reads. SetUp()
// stops after loading; a test sets progress, switches or a view first and then calls open(), which
// attaches the layout and makes the menu evaluate them.
class GalleryTop : public ::testing::Test {
protected:
    void SetUp() override
    {
        common_.reset();
        // Both game-data objects are members of the fixture, registered as global instances before
        // the menu loads. TearDown() sets the instances back to null so that no pointer to a
        // destroyed fixture remains for the next test.
        gamedata::cmn::GameDataRoot::setInstance(&common_);
        gamedata::zym::GameDataRoot::setInstance(&product_);
        menu::MenuApi::initialize();
        // The section name has to equal the one configure() writes around its keys, otherwise the
        // debug switches would not be found.
        DravelConfig::setAppSectionName("zym2");
        manager_ = makeInitializedManager();
        manager_->setRootPath("/gui", "");
        const Bytes bytes = readBytes(fixturePath("gui/gallery/gallery.gut"));
        layout_ = makeMenuWithLayerText(*manager_, files_.access, "gallery", std::string(bytes.begin(), bytes.end()));
        // The layout is stored before onLoaded() runs, since that step works on the layout's
        // nodes.
        menu_.storeLayout(layout_.get());
        menu_.onLoaded();
    }
    void TearDown() override
    {
        // Taken down in reverse: the menu ends and lets go of the layout, then the layout
        // reference is dropped, and the manager that made it goes last.
        menu_.onTerm();
        menu_.releaseLayout();
        layout_ = MenuRef();
        manager_.reset();
        DravelConfig::unload();
        DravelConfig::setAppSectionName("");
        menu::MenuApi::initialize();
        gamedata::zym::GameDataRoot::setInstance(nullptr);
        gamedata::cmn::GameDataRoot::setInstance(nullptr);
    }

    void open()
    {
        // Ending the menu first lets a test call open() repeatedly on the same loaded layout, each
        // time with a fresh set-up.
        menu_.onTerm();
        menu_.attachLayout(layout_.get());
    }
    static void configure(const std::string& keys)
    {
        // Unloading first keeps one case's switches from leaking into the next. A failed ASSERT in
        // this helper leaves configure() alone, and the calling test carries on.
        DravelConfig::unload();
        ASSERT_TRUE(DravelConfig::load("zym2 {\n" + keys + "}\n"));
    }
    GuiNode* node(const char* name) const { return menu_.findChild(name); }
    // The found node is dereferenced unchecked, so the name must exist in the fixture's layout.
    bool visible(const char* name) const { return node(name)->isVisibleIgnoringParent(); }
    bool visibleBelow(const char* button, const char* marker) const
    {
        return mirel::app::view::layoutnodes::findBelow(*node(button), orlet::OlQID(marker))->isVisibleIgnoringParent();
    }
    // "NAME@Y" for each shown button, in table order.
    std::string shownAt() const
    {
        std::string shown;
        for (const auto& button : menu::gallery::kGalleryButtons) {
            if (visible(button.node)) {
                shown += std::string(shown.empty() ? "" : " ") + button.node + "@" +
                         std::to_string(static_cast<int>(node(button.node)->getPosition()[1]));
            }
        }
        return shown;
    }

    gamedata::cmn::GameDataRoot common_;
    gamedata::zym::GameDataRoot product_;
    mirel::app::frame::MainFrame frame_{1280, 720};
    ScopedNodeFactory factory_;
    ScopedMemoryFiles files_;
    ManagerPtr manager_;
    MenuRef layout_;
    menu::MenuGallery menu_;
};

// The y places are 50 apart starting at 100, and shown buttons take them in table order without
// gaps. The first four are present in each case. With fresh progress the endings button therefore
// moves up to 300, while with the companions and weapons buttons ahead of it, it stands at 400.
TEST_F(GalleryTop, LockedButtonsCloseUp)
{
    struct Case {
        const char* what;
        std::function<void(gamedata::zym::GameDataSystem&)> progress;
        const char* switches;
        const char* shown;
    };
    const std::string base = "btn_picture@100 btn_movie@150 btn_music@200 btn_flowchart@250";
    // Bits 16 and 17 of the weapon list mark a boundary: the first opens the weapon button and the
    // second does not. The companion button opens through either a patron or a used special, so
    // those conditions are tried in separate rows.
    const Case cases[] = {
        {"fresh progress", [](auto&) {}, "", "btn_ending@300"},
        {"a companion with a patron, weapon 16 and the last episode",
         [](auto& p) {
             p.statusChara[6].currentpatron = 2;
             p.weaponlist = std::uint64_t{1} << 16;
             p.lastepflag = true;
         },
         "", "btn_talvek@300 btn_weapon@350 btn_ending@400 btn_library@450"},
        {"a used special, weapon bit 17 is no weapon",
         [](auto& p) {
             p.statusChara[9].usespecialmask = 0x4;
             p.weaponlist = std::uint64_t{1} << 17;
         },
         "", "btn_talvek@300 btn_ending@350"},
        {"the library switch", [](auto&) {}, "debug_open_gallery_library: true\n", "btn_ending@300 btn_library@350"},
        {"the other two switches", [](auto&) {}, "debug_open_gallery_talvek: true\ndebug_open_gallery_weapon: true\n",
         "btn_talvek@300 btn_weapon@350 btn_ending@400"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Progress is wiped and set, and the switches loaded, before open(), because the set-up is
        // what reads them.
        product_.system.reset();
        c.progress(product_.system);
        configure(c.switches);
        open();
        EXPECT_EQ(shownAt(), base + " " + c.shown);
        EXPECT_FLOAT_EQ(node("btn_ending")->getPosition()[0], 40.0f) << "each button keeps its own x";
    }
    // The switch turned off again hides the button at the next set-up.
    configure("debug_open_gallery_library: false\n");
    open();
    EXPECT_FALSE(visible("btn_library"));
}

TEST_F(GalleryTop, MissingButtonsAreReportedAndSkipped)
{
    CapturingSink sink;
    // A separate layout with just two of the table's buttons, at y 90 and 120. Uneven coordinates
    // make it visible which recorded place each button receives.
    MenuRef sparse = makeMenuWithLayerText(
        *manager_, files_.access, "gallery_sparse",
        "<Layer><Widgets><WidgetNode><Name>menu_root</Name><Children>"
        "<ImageNode><Name>btn_music</Name><Position><X>7</X><Y>90</Y></Position><Children/></ImageNode>"
        "<ImageNode><Name>btn_ending</Name><Position><X>8</X><Y>120</Y></Position><Children/></ImageNode>"
        "</Children></WidgetNode></Widgets></Layer>");
    menu::MenuGallery top;
    top.storeLayout(sparse.get());
    top.onLoaded();
    top.attachLayout(sparse.get());
    EXPECT_TRUE(sink.contains("num == (int)menuposlist_.size()"));
    EXPECT_FLOAT_EQ(top.findChild("btn_music")->getPosition()[1], 90.0f);
    // The buttons missing between music and ending use up no place; if they did, ending would not
    // land on the second one.
    EXPECT_FLOAT_EQ(top.findChild("btn_ending")->getPosition()[1], 120.0f) << "the second recorded slot";
    top.onTerm();
}

TEST_F(GalleryTop, DecisionRaisesItsFlagAndKeepsTheMarker)
{
    menusound::ScopedRecordingSounds sounds;
    open();
    EXPECT_FALSE(layout_->isInputEnabled()) << "until the title's opening animation";
    menu_.onEndAnimation(node("btn_music"), orlet::OlQID("in_start"));
    EXPECT_FALSE(layout_->isInputEnabled()) << "only the title's";
    menu_.onEndAnimation(node("menu_title"), orlet::OlQID("in_start"));
    EXPECT_TRUE(layout_->isInputEnabled());
    menu_.onEndAnimation(node("btn_movie"), orlet::OlQID("on_start"));
    EXPECT_EQ(menu_.selectFlags(), menu::kGalleryRequestCursor);
    // Emptying the recorder here keeps sounds from the opening and the cursor out of the count for
    // the decision.
    sounds.take();

    menu_.onButtonSignal(node("btn_music"), orlet::OlQID("sel_music"));
    EXPECT_EQ(menu_.selectFlags(), menu::kGalleryRequestMusic) << "the cursor bit is cleared";
    EXPECT_TRUE(menu_.decided());
    EXPECT_FALSE(layout_->isInputEnabled());
    EXPECT_EQ(menu_.selectNode(), node("btn_music"));
    EXPECT_TRUE(visibleBelow("btn_music", "select"));
    EXPECT_EQ(count(sounds.take(), kDecideSound), 1);

    // A signal outside the button table clears the earlier request rather than leaving it
    // standing, and makes no sound.
    menu_.onButtonSignal(node("btn_music"), orlet::OlQID("sel_nothing"));
    EXPECT_EQ(menu_.selectFlags(), 0u);
    EXPECT_TRUE(sounds.take().empty());
    menu_.onButtonSignal(nullptr, orlet::OlQID("to_back"));
    EXPECT_TRUE(menu_.closeRequest);

    menu_.clearSelect();
    EXPECT_EQ(menu_.selectNode(), nullptr);
    EXPECT_FALSE(visibleBelow("btn_music", "select"));
    // No view was created in this test, so the call finds nothing to focus and the selected node
    // stays null.
    menu_.focusButton("flowchart");
    EXPECT_EQ(menu_.selectNode(), nullptr) << "no view, no focus";
}

// The focus cursor shows on the focused button when the top opens and when
// a page closed gives the focus back by name, and on that button alone.
TEST_F(GalleryTop, FocusCursorShownAtOpenAndOnReturn)
{
    // Focus needs a view, so it is created before the first open().
    frame_.createView("gallery");
    // Collects the names of all shown buttons with a visible cursor, so comparing with a single
    // name also proves that the previous button lost its cursor.
    const auto cursorsOn = [this] {
        std::string on;
        for (const auto& button : menu::gallery::kGalleryButtons) {
            if (visible(button.node) && visibleBelow(button.node, "focus")) {
                on += std::string(on.empty() ? "" : " ") + button.node;
            }
        }
        return on;
    };
    // The value is read during set-up and so is written before open(). With -1 the first button
    // gets the focus, and with 0, as set below, the endings button does.
    gamedata::flowdata::returnFocus(product_) = -1;
    open();
    EXPECT_EQ(cursorsOn(), "btn_picture") << "at the open from the title";
    menu_.focusButton("ending");
    EXPECT_EQ(cursorsOn(), "btn_ending") << "back from the endings";
    menu_.focusButton("flowchart");
    EXPECT_EQ(cursorsOn(), "btn_flowchart") << "back from the flowchart";
    // Opening again starts from the picture button, so the focus given by name does not outlast
    // the menu's end.
    open();
    EXPECT_EQ(cursorsOn(), "btn_picture") << "opened again";
    // Back from an ending the story played, the top opens on the endings.
    gamedata::flowdata::returnFocus(product_) = 0;
    open();
    EXPECT_EQ(cursorsOn(), "btn_ending") << "at the open after an ending";
}

TEST_F(GalleryTop, FocusSoundRules)
{
    menusound::ScopedRecordingSounds sounds;
    frame_.createView("gallery");
    open();
    GuiNode* picture = node("btn_picture");
    GuiNode* movie = node("btn_movie");
    // This first change after open() is swallowed and uses up the mute, which is why the identical
    // call after it can be heard.
    menu_.onFocusChanged(picture, movie);
    EXPECT_EQ(count(sounds.take(), kFocusSound), 0) << "the set-up's focus is silent";
    menu_.onFocusChanged(picture, movie);
    menu_.onFocusChanged(movie, picture);
    // Neither a change from a button to itself nor one with a null node counts as a move. The two
    // real moves before them yield one sound together, because the recorder was not emptied in
    // between.
    menu_.onFocusChanged(movie, movie);
    menu_.onFocusChanged(nullptr, movie);
    EXPECT_EQ(count(sounds.take(), kFocusSound), 1) << "one move between two buttons (a guard between takes)";
    menu_.onFocusChanged(movie, picture);
    EXPECT_EQ(count(sounds.take(), kFocusSound), 1);

    // Deciding a page blocks the focus sound for as long as the request flags are set. The
    // decision's own sound is drained first, and after clearSelectFlags() the next move is audible
    // again.
    menu_.onButtonSignal(movie, orlet::OlQID("sel_movie"));
    sounds.take();
    menu_.onFocusChanged(picture, movie);
    menu_.onFocusChanged(movie, picture);
    EXPECT_EQ(count(sounds.take(), kFocusSound), 0) << "muted once, then a page is decided";
    menu_.clearSelectFlags();
    menu_.onFocusChanged(picture, movie);
    EXPECT_EQ(count(sounds.take(), kFocusSound), 1);

    // A focused button by name shows its marker.
    menu_.focusButton("ending");
    EXPECT_EQ(menu_.selectNode(), node("btn_ending"));
    EXPECT_TRUE(visibleBelow("btn_ending", "select"));
}

} // namespace
} // namespace dravel::test::menus::gallerytop
