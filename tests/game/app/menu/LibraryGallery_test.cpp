// The gallery's library page over a small layout and LIBRARY_DATA: the
// title pictures by entry number, each item as tall as its picture, the
// detail text that takes the focus and grows only when longer than its
// view, and back, which closes an open detail before the page.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "../../../../tvngui/src/component/ScrollviewComponentNode.h"
#include "../../../tvngui/manager/GuiManagerTestSeam.h"
#include "../gamedata/InstalledTable.h"
#include "RecordingMenuSounds.h"
#include "SansFont.h"
#include "TitleListLayout.h"
#include "game/app/frame/MainFrame.h"
#include "game/app/view/LayoutNodes.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/menu/MenuGalleryLibrary.h"
#include "tvn/gui/GuiMenu.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/IGuiListComponent.h"
#include "tvn/gui/IGuiListItemComponent.h"
#include "tvn/gui/IGuiScrollviewComponent.h"
#include "tvn/gui/IGuiTextNode.h"

namespace dravel::test::menus::librarygallery {
namespace {

namespace menu = mirel::app::menu;
namespace gamedata = mirel::app::gamedata;
using titlelist::atlas;
using titlelist::image;
using titlelist::size;
using titlelist::titleList;
using tvn::gui::GuiNode;

// Sound entries as the recorder returns them. The tests compare the whole vector, so an extra
// sound fails a test just as a missing one does.
constexpr const char* kDecide = "create se01_decide.fcd 1";
constexpr const char* kCancel = "create se02_cancel.fcd 1";

// "lst_library" (items "lit_library" with "col_library") and the detail
// "info" with "slv_info" 300 x 100 (its text "text" and bar "but_bar"
// 12 x 100); "menu_dtl" beside. Chip i of "libtxt01" is 30 + i tall, of
// "libtxt02" 70 + i; the focused atlases have the same chips.
std::string libraryLayer()
{
    const std::string list = titleList("lst_library", "lit_library", "col_library");
    // The inner "view" starts as tall as the scroll view, 100, so nothing can scroll until the
    // page makes it taller. The text starts at 20, so any other height found later was set by the
    // page.
    const std::string info = "<WidgetNode><Name>info</Name><Children><ScrollviewComponentNode><Name>slv_info</Name>" +
                             size(300, 100) + "<Children><ComponentNode><Name>view</Name>" + size(300, 100) +
                             "<Children><TextNode><Name>text</Name>" + size(300, 20) +
                             "<Children/><FontName>sans</FontName><FontSize>16</FontSize></TextNode></Children></"
                             "ComponentNode><CollisionNode><Name>hit</Name>" +
                             size(300, 100) + "</CollisionNode><WidgetNode><Name>but_bar</Name>" + size(12, 100) +
                             "<Children>" + image("focus") + image("image3") +
                             "</Children></WidgetNode></Children><ViewName>view</ViewName>"
                             "<CollisionName>hit</CollisionName></ScrollviewComponentNode></Children></WidgetNode>";
    // 53 chips are just enough for entry 53, which needs pattern 52, the last one. Entry 54 takes
    // the first chip of the second atlas. "menu_dtl" stands outside "menu_root", so its visibility
    // is checked on its own.
    return "<Layer><ImageAssets>" + atlas("libtxt01", 53, 30) + atlas("libtxt01sel", 53, 30) +
           atlas("libtxt02", 2, 70) + atlas("libtxt02sel", 2, 70) +
           "</ImageAssets><Widgets><WidgetNode><Name>menu_root</Name><Children>" + list + info + image("focus") +
           "</Children></WidgetNode><WidgetNode><Name>menu_dtl</Name><Children/></WidgetNode></Widgets></Layer>";
}

// Entries 53 and 54 (the two atlases), one text longer than the view and
// one short, and an entry without text.
std::string libraryRows()
{
    // 40 times 37 characters, 1480 in all, which must wrap to more than 100 high in a text 300
    // wide. LongTextTakesFocusAndGrows20 asserts that before it relies on it.
    std::string longText;
    for (int i = 0; i < 40; ++i) {
        longText += "A line of the long entry that wraps. ";
    }
    // The order 53, 54, 1 keeps row index and entry number apart: a page that mixed them up would
    // pick the wrong picture. The last row leaves its detail field empty between the separators.
    return std::string(dravel::epk::autogen::EpkLibraryData::kCanonicalHeader) + "53::lib_a::A::" + longText +
           "::\n54::lib_b::B::Short.::\n1::lib_c::C::::\n";
}

// Each test starts with a page whose worker has ended and whose layout is attached, but whose
// opening animation has not ended.
class LibraryGallery : public ::testing::Test {
protected:
    void SetUp() override
    {
        menu::MenuApi::initialize();
        manager_->setRootPath("/gui", "");
        // The table and the font have to be in place before onLoaded, because the worker it starts
        // reads the rows and the layout's text names the font "sans".
        ASSERT_TRUE(rows_.loaded());
        installSansFont(*manager_, files_.access);
        frame_.createView("library");
        layout_ = makeMenuWithLayerText(*manager_, files_.access, "library", libraryLayer());
        page_.storeLayout(layout_.get());
        page_.onLoaded();
        // The items are made by the worker, so the layout is attached only after finishWorker
        // reports its end. A timeout is a fatal failure in SetUp: the test body is then skipped,
        // but TearDown still runs.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (page_.finishWorker() == 0) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the worker did not end";
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        page_.attachLayout(layout_.get());
    }
    void TearDown() override
    {
        // The page lets go of the layout before the fixture drops its reference, and the fonts are
        // terminated while the manager still exists.
        page_.onTerm();
        page_.releaseLayout();
        layout_ = MenuRef();
        manager_->getFontManager()->terminate();
        menu::MenuApi::initialize();
    }
    GuiNode* node(const char* name) const { return page_.findChild(name); }
    // Names such as "select" and "image_on" occur in every item, so the search has to start at one
    // item. A null parent gives null, which lets calls be nested without a check between them.
    static GuiNode* below(GuiNode* parent, const char* name)
    {
        return parent != nullptr ? mirel::app::view::layoutnodes::findBelow(*parent, orlet::OlQID(name)) : nullptr;
    }
    tvn::gui::IGuiListComponent* list() const { return menu::MenuApi::findListNode(node("menu_root"), "lst_library"); }
    GuiNode* item(std::int32_t index) const { return list()->getItem(index)->getNode(); }
    // Calls the page's click handler directly with the item's component, so neither hit testing
    // nor the layout's input lock plays a part.
    void decide(std::int32_t index) { page_.onItemClicked(item(index)->asListItemComponent()); }
    // A null node counts as not shown, so a false result does not tell a hidden node from a
    // missing one.
    static bool shown(GuiNode* node) { return node != nullptr && node->isVisibleIgnoringParent(); }
    float textHeight() const { return below(node("slv_info"), "text")->getSize()[1]; }
    // The page switches scrolling by the scroll view's input flag, so that flag is read here
    // rather than a scroll position.
    bool scrolls() const { return !node("slv_info")->asScrollviewComponent()->isInputDisabled(); }

    // Members are destroyed in reverse order: the page goes first, then the layout and the
    // manager, and the table rows outlive them all.
    resident::InstalledTable rows_{"library_data", &gamedata::ResidentEpkPacks::libraryData, libraryRows()};
    ScopedNodeFactory factory_;
    ScopedMemoryFiles files_;
    ManagerPtr manager_ = makeInitializedManager();
    MenuRef layout_;
    mirel::app::frame::MainFrame frame_{1280, 720};
    menu::MenuGalleryLibrary page_;
};

TEST(LibraryTitles, NumberChoosesAtlasAndPattern)
{
    // Both sides of the change of atlas: 53 is the last entry of the first, pattern 53 - 1 = 52,
    // and 54 begins the second at 54 - 54 = 0. Entry 60 gives 60 - 54 = 6, beyond the two chips of
    // the test layout, which is fine as only the mapping is checked.
    const struct {
        std::int32_t id;
        const char* atlas;
        std::int32_t pattern;
    } cases[] = {{1, "libtxt01", 0}, {53, "libtxt01", 52}, {54, "libtxt02", 0}, {60, "libtxt02", 6}};
    for (const auto& c : cases) {
        const auto [atlas, pattern] = menu::MenuGalleryLibrary::titlePicture(c.id);
        EXPECT_STREQ(atlas, c.atlas) << c.id;
        EXPECT_EQ(pattern, c.pattern) << c.id;
    }
}

TEST_F(LibraryGallery, ItemAsTallAsTitle)
{
    ASSERT_EQ(list()->getItemCount(), 3);
    // Row order: ids 53, 54, 1 are patterns 52, 0 and 0 of their atlases.
    const float heights[] = {30.0f + 52.0f, 70.0f, 30.0f};
    for (std::int32_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(item(i)->getSize()[1], heights[i]);
        EXPECT_FLOAT_EQ(item(i)->getSize()[0], 400.0f) << "the item keeps its width";
        // The collision node stays 6 lower than its item: for entry 53 the item is 82 tall and the
        // collision 76.
        EXPECT_FLOAT_EQ(below(item(i), "col_library")->getSize()[1], heights[i] - 6.0f);
        EXPECT_FLOAT_EQ(below(item(i), "image_on")->getSize()[1], heights[i]);
        EXPECT_FALSE(shown(below(item(i), "select")));
    }
    EXPECT_FALSE(shown(node("info")));
    EXPECT_FALSE(shown(node("menu_dtl")));
    EXPECT_FALSE(layout_->isInputEnabled()) << "until the opening animation";
    // No animation plays in the test; reporting the end of "in_start" on the root is what unlocks
    // the input.
    page_.onEndAnimation(node("menu_root"), orlet::OlQID("in_start"));
    EXPECT_TRUE(layout_->isInputEnabled());
}

TEST_F(LibraryGallery, LongTextTakesFocusAndGrows20)
{
    menusound::ScopedRecordingSounds sounds;
    tvn::gui::IGuiScrollviewComponent* scroll = node("slv_info")->asScrollviewFace();
    // take() also empties the record, so each later check sees only the sounds made since the
    // previous take().
    sounds.take();

    // Index 1 is entry 54, the short text.
    decide(1);
    EXPECT_EQ(sounds.take(), std::vector<std::string>{kDecide});
    EXPECT_TRUE(shown(node("info")));
    EXPECT_TRUE(shown(below(item(1), "select")));
    const float shortHeight = textHeight();
    EXPECT_LE(shortHeight, 100.0f);
    EXPECT_FALSE(scrolls()) << "a short text does not scroll";
    // With nothing to scroll, the bar's picture fills the whole 100 of "but_bar".
    EXPECT_FLOAT_EQ(below(node("but_bar"), "image3")->getSize()[1], 100.0f);

    decide(0);
    EXPECT_FALSE(shown(below(item(1), "select"))) << "the other entry's marker goes";
    EXPECT_TRUE(shown(below(item(0), "select")));
    const float longHeight = textHeight();
    float width = 0.0f;
    float measured = 0.0f;
    below(node("slv_info"), "text")->asTextFace()->getTextSize(width, measured, false);
    // Guards the next check: the extra 20 belongs only to a text taller than the view, so a
    // measured height of 300 would give 320, while one of 80 would not grow this way.
    ASSERT_GT(measured, 100.0f);
    EXPECT_FLOAT_EQ(longHeight, measured + 20.0f);
    // The scrolled view has to grow along with the text, or the last lines could not be scrolled
    // into sight.
    EXPECT_FLOAT_EQ(scroll->getView()->getSize()[1], longHeight);
    EXPECT_TRUE(scrolls());
    EXPECT_EQ(page_.selectIndex(), 0);

    sounds.take();
    decide(0);
    EXPECT_TRUE(sounds.take().empty()) << "the open entry again does nothing";

    decide(2);
    // The text has to be cleared, or the long entry opened before would still be readable here.
    EXPECT_EQ(below(node("slv_info"), "text")->asTextFace()->getText(), "") << "an entry without text";

    // The focus is on the text while the view's focus names it; the first
    // move after set-up is silent.
    sounds.take();
    page_.onFocusChanged(item(2), node("slv_info"));
    EXPECT_TRUE(page_.infoFocused());
    page_.onFocusChanged(node("slv_info"), item(2));
    EXPECT_FALSE(page_.infoFocused());
    EXPECT_EQ(sounds.take(), std::vector<std::string>{"create se15_btnon.fcd 1"});
}

TEST_F(LibraryGallery, BackClosesDetailFirst)
{
    menusound::ScopedRecordingSounds sounds;
    decide(0);
    sounds.take();

    // 0.5 and 0.1 lie on either side of the page's limit for a quick press; the exact limit is not
    // tested here.
    page_.guardTime = 0.5f;
    EXPECT_FALSE(page_.onInput(true)) << "a long press is ignored";
    EXPECT_EQ(page_.selectIndex(), 0);

    page_.guardTime = 0.1f;
    EXPECT_FALSE(page_.onInput(false)) << "not the back key";
    // The argument says whether the key is back, and the result whether the page took the input.
    // The first back only resets the selection to -1.
    EXPECT_TRUE(page_.onInput(true));
    EXPECT_EQ(page_.selectIndex(), -1);
    EXPECT_FALSE(shown(node("info")));
    EXPECT_FALSE(shown(below(item(0), "select")));
    EXPECT_FALSE(page_.closeRequest) << "only the detail closed";
    EXPECT_EQ(sounds.take(), std::vector<std::string>{kCancel});

    // With no entry selected any more, the same key now asks for the page itself to close.
    EXPECT_TRUE(page_.onInput(true));
    EXPECT_TRUE(page_.closeRequest);
    EXPECT_EQ(sounds.take(), std::vector<std::string>{kCancel});
    EXPECT_TRUE(page_.onInput(true)) << "a repeated back is still taken";
    EXPECT_TRUE(sounds.take().empty());

    // The back button: detail first, silently.
    page_.closeRequest = false;
    decide(1);
    sounds.take();
    page_.onButtonSignal(orlet::OlQID("to_back"));
    EXPECT_EQ(page_.selectIndex(), -1);
    EXPECT_FALSE(page_.closeRequest);
    page_.onButtonSignal(orlet::OlQID("to_back"));
    EXPECT_TRUE(page_.closeRequest);
    EXPECT_TRUE(sounds.take().empty());
}

} // namespace
} // namespace dravel::test::menus::librarygallery
