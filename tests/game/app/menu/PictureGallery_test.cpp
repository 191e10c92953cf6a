// The picture gallery over the "picture" fixture layout, the fixture
// picture tables and a pack of WebP pictures: the tabs progress allows, the
// thumbnails and variants with their one-at-a-time loading, the variant
// list's back, and the viewer (crop, backdrop, key guide, paging, taps and
// a picture that never loads). Sounds go to a recording library.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "../../../../tvngui/src/component/ListItemComponentNode.h"
#include "../../../../tvngui/src/node/ImageNode.h"
#include "../../../tvngui/manager/GuiManagerTestSeam.h"
#include "../loader/LoaderTestData.h"
#include "../loader/LoaderWorker.h"
#include "CapturingSink.h"
#include "FileBytes.h"
#include "Fixtures.h"
#include "GlTestFixture.h"
#include "RecordingMenuSounds.h"
#include "TestImageFiles.h"
#include "dravel/fw/config/DravelConfig.h"
#include "game/app/frame/MainFrame.h"
#include "game/app/gamedata/ResidentEpk.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/gamedata/zym/GameDataRoot.h"
#include "game/app/loader/Loader.h"
#include "game/app/view/LayoutNodes.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/menu/MenuGalleryPicture.h"
#include "game/app/menu/PictureCatalog.h"
#include "game/app/menu/PictureCrop.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/IGuiImageNode.h"
#include "tvn/gui/IGuiListComponent.h"
#include "tvn/gui/IGuiListItemComponent.h"
#include "tvn/gui/IGuiTextNode.h"

namespace dravel::test::menus::picturegallery {
namespace {

namespace menu = mirel::app::menu;
namespace picture = mirel::app::menu::picture;
namespace gamedata = mirel::app::gamedata;
namespace DravelConfig = dravel::fw::util::DravelConfig;
using mirel::app::loader::Loader;
using tvn::gui::GuiNode;
using Slot = menu::MenuGalleryPicture::TexInfo;

constexpr const char* kDecide = "create se01_decide.fcd 1";
constexpr const char* kCancel = "create se02_cancel.fcd 1";

std::string webp(int width, int height)
{
    const Bytes rgba(static_cast<std::size_t>(width) * height * 4, 0x60);
    const Bytes bytes = encodeLosslessWebp(rgba, width, height);
    return std::string(bytes.begin(), bytes.end());
}

void loadTable(dravel::fw::db::DatabasePackBase& pack, const char* file)
{
    const std::string text = "DAT\n" + readFixture(std::string("epk/picture/") + file);
    ASSERT_TRUE(pack.load(text.data(), text.size()));
}

std::string assetOf(GuiNode* node)
{
    return node != nullptr && node->asImageNode() != nullptr ? node->asImageNode()->getAssetLabel().c_str() : "";
}

// The fixture tables (picture 1 a closed base whose third version 3 is open,
// 4 a closed single picture, 5 open with crop type 1, "c04b" 7 open, 8 open
// with crop type 3), a pack with the pictures of 2, 3, 5 and 8 and the
// thumbnails of 3 and 5 (8's is missing), the loader running and the
// layout loaded over one manager.
class PictureFixture : public GlTestFixture {
protected:
    void SetUp() override
    {
        GlTestFixture::SetUp();
        common_.reset();
        gamedata::cmn::GameDataRoot::setInstance(&common_);
        gamedata::zym::GameDataRoot::setInstance(&product_);
        menu::MenuApi::initialize();
        DravelConfig::setAppSectionName("zym2");
        loadTable(resident_.packs().pictureData, "picture_data.txt");
        loadTable(resident_.packs().pictureFlag, "picture_flag.txt");
        gamedata::ResidentEpk::setInstance(&resident_);
        for (const char* name : {"a01c", "a03", "c04b", "x01"}) {
            common_.system.openPicture(name);
        }
        data_.writePack("img", {{"a01c", "webp", webp(1920, 1080)},
                                {"a03", "webp", webp(1920, 1200)},
                                {"x01", "webp", webp(100, 100)},
                                {"a01b", "webp", webp(64, 36)},
                                {"thumb_a01c", "webp", webp(4, 3)},
                                {"thumb_a03", "webp", webp(4, 3)},
                                {"thumb_c04", "webp", webp(4, 3)}});
        Loader::setInstance(loader_);
        mirel::app::loader::test::startWorker(*loader_);
        manager_ = makeInitializedManager();
        manager_->setRootPath("/gui", "");
        const Bytes bytes = readBytes(fixturePath("gui/gallery/picture.gut"));
        layout_ = makeMenuWithLayerText(*manager_, files_.access, "picture", std::string(bytes.begin(), bytes.end()));
        page_.storeLayout(layout_.get());
        page_.onLoaded();
    }
    void TearDown() override
    {
        page_.onTerm();
        page_.releaseLayout();
        mirel::app::loader::test::stopWorker(*loader_);
        Loader::setInstance(nullptr);
        layout_ = MenuRef();
        manager_.reset();
        gamedata::ResidentEpk::setInstance(nullptr);
        DravelConfig::unload();
        DravelConfig::setAppSectionName("");
        menu::MenuApi::initialize();
        gamedata::zym::GameDataRoot::setInstance(nullptr);
        gamedata::cmn::GameDataRoot::setInstance(nullptr);
        GlTestFixture::TearDown();
    }
    void open()
    {
        page_.onTerm();
        page_.attachLayout(layout_.get());
    }
    // Updates (a 60th of a second each) until `done` holds, within the
    // loader's time-out.
    void updateUntil(const std::function<bool()>& done, const std::function<void()>& eachFrame = {})
    {
        const auto deadline = std::chrono::steady_clock::now() + mirel::app::loader::test::kWorkerTimeout;
        while (!done()) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "step " << page_.step();
            page_.update(1.0f / 60.0f);
            if (eachFrame) {
                eachFrame();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    bool pageIdle() const
    {
        for (std::int32_t i = 0; i < page_.pageSlotCount(); ++i) {
            const Slot* slot = page_.pageSlot(i);
            if (slot->state != Slot::kIdle || (slot->id >= 0 && slot->image == nullptr && !slot->failed)) {
                return false;
            }
        }
        return true;
    }
    tvn::gui::IGuiListComponent* list(const char* page, const char* name) const
    {
        return menu::MenuApi::findListNode(page_.findChild(page), name);
    }
    static GuiNode* entry(tvn::gui::IGuiListComponent* list, std::int32_t index)
    {
        tvn::gui::IGuiListItemComponent* item = list != nullptr ? list->getItem(index) : nullptr;
        return item != nullptr ? item->getNode() : nullptr;
    }
    static GuiNode* below(GuiNode* parent, const char* name)
    {
        return parent != nullptr ? mirel::app::view::layoutnodes::findBelow(*parent, orlet::OlQID(name)) : nullptr;
    }
    static bool shown(GuiNode* node) { return node != nullptr && node->isVisibleIgnoringParent(); }
    void decide(tvn::gui::IGuiListComponent* list, std::int32_t index)
    {
        auto* item = dynamic_cast<tvn::gui::ListItemComponentNode*>(entry(list, index));
        ASSERT_NE(item, nullptr);
        page_.onItemClicked(item);
    }
    // Opens picture `index` of the first page and waits for the viewer.
    void openViewerOn(std::int32_t index)
    {
        open();
        page_.onButtonSetChanged(nullptr, 1, 0);
        updateUntil([&] { return pageIdle(); });
        decide(list("page1", "lst_thumbnail"), index);
        updateUntil([&] { return page_.step() == 5; });
    }
    void endCloneEntrance()
    {
        GuiNode clone;
        clone.setName(orlet::OlQID("picture_dupli"));
        page_.onEndAnimation(&clone, orlet::OlQID("in_start"));
    }

    gamedata::cmn::GameDataRoot common_;
    gamedata::zym::GameDataRoot product_;
    gamedata::ResidentEpk resident_;
    mirel::app::loader::test::GameData data_;
    std::shared_ptr<Loader> loader_ = std::make_shared<Loader>();
    ScopedNodeFactory factory_;
    ScopedMemoryFiles files_;
    ManagerPtr manager_;
    MenuRef layout_;
    mirel::app::frame::MainFrame frame_{1280, 720};
    menu::MenuGalleryPicture page_;
};

class PictureGallery : public PictureFixture {};
class PictureViewer : public PictureFixture {};

TEST_F(PictureGallery, TabsFollowProgress)
{
    struct Case {
        std::uint32_t gameclear;
        std::vector<std::int32_t> tabs;
    };
    const Case cases[] = {
        {0, {0, 3, 5}},
        {0b00001, {0, 1, 3, 5}},
        {0b00100, {0, 2, 3, 5}},
        {0b11111, {0, 1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gameclear);
        EXPECT_EQ(picture::buildCategoryList(c.gameclear), c.tabs);
    }
    // Picture 1 is closed: the gallery opens on the prologue's tab; a row of
    // category 9 belongs to no tab and is logged.
    CapturingSink log;
    EXPECT_FALSE(common_.system.isPictureOpen("c04"));
    open();
    EXPECT_EQ(page_.categoryList(), (std::vector<std::int32_t>{0, 3, 5}));
    EXPECT_EQ(page_.firstTab(), 1);
    EXPECT_TRUE(log.contains("category < TYPE_MAX"));
    EXPECT_TRUE(shown(page_.findChild("toggle3")));
    EXPECT_FALSE(shown(page_.findChild("toggle4")));
    GuiNode* caption = below(page_.findChild("toggle2"), "txt_tab");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->asTextFace()->getText(), "m_pic_tab_prolo") << "the key without a UISTRING row";
    for (const char* hidden : {"menu_sabun", "menu_picture", "menu_back"}) {
        EXPECT_FALSE(shown(page_.findChild(hidden))) << hidden;
    }
    // "c04" counts as open once "c04b" is, and is opened for good.
    EXPECT_EQ(page_.pageSlot(0)->id, 6);
    EXPECT_TRUE(common_.system.isPictureOpen("c04"));

    common_.system.openPicture("a01");
    open();
    EXPECT_EQ(page_.firstTab(), 0);
}

TEST_F(PictureGallery, ThirdVersionShownForClosedBase)
{
    menusound::ScopedRecordingSounds sounds;
    open();
    page_.onButtonSetChanged(nullptr, 1, 0);
    ASSERT_EQ(page_.pageSlotCount(), 3);
    // Picture 1's base is closed, its third version open; 4 is closed.
    EXPECT_EQ(page_.pageSlot(0)->id, 3);
    EXPECT_EQ(page_.pageSlot(1)->id, -1);
    EXPECT_EQ(page_.pageSlot(2)->id, 5);
    tvn::gui::IGuiListComponent* thumbs = list("page1", "lst_thumbnail");
    EXPECT_EQ(assetOf(below(entry(thumbs, 1), "img_thumbnail")), "05_nodata_00a");

    // The closed single picture only sounds the error (an effect the menus
    // keep silent) and selects nothing.
    sounds.take();
    decide(thumbs, 1);
    EXPECT_TRUE(sounds.take().empty());
    EXPECT_EQ(page_.selectIndex(), -1);

    // The picture with versions opens the variant list.
    decide(thumbs, 0);
    EXPECT_EQ(sounds.take(), (std::vector<std::string>{kDecide}));
    EXPECT_TRUE(shown(below(entry(thumbs, 0), "select")));
    page_.update(0.0f);
    ASSERT_EQ(page_.step(), 1);
    tvn::gui::IGuiListComponent* variants = list("menu_sabun", "lst_sabun");
    ASSERT_NE(variants, nullptr);
    EXPECT_EQ(variants->getItemCount(), 3);
    EXPECT_EQ(page_.variantSlot(0)->id, -1);
    EXPECT_EQ(page_.variantSlot(1)->id, -1);
    EXPECT_EQ(page_.variantSlot(2)->id, 3);
    EXPECT_EQ(assetOf(below(entry(variants, 1), "img_thumbnail")), "05_nodata_00a");
    decide(variants, 1);
    EXPECT_TRUE(sounds.take().empty());
    EXPECT_EQ(page_.showId(), -1);
    decide(variants, 2);
    EXPECT_EQ(sounds.take(), (std::vector<std::string>{kDecide}));
    EXPECT_EQ(page_.showId(), 3);
}

TEST_F(PictureGallery, OneSlotLoadsAtATime)
{
    CapturingSink log;
    open();
    page_.onButtonSetChanged(nullptr, 1, 0);
    updateUntil([&] { return pageIdle(); },
                [&] {
                    std::int32_t busy = 0;
                    for (std::int32_t i = 0; i < page_.pageSlotCount(); ++i) {
                        busy += page_.pageSlot(i)->state != Slot::kIdle ? 1 : 0;
                    }
                    ASSERT_LE(busy, 1);
                });
    // 3 and 5 load; 4 is closed and asks nothing.
    EXPECT_NE(page_.pageSlot(0)->image, nullptr);
    EXPECT_EQ(page_.pageSlot(0)->width, 4);
    EXPECT_TRUE(page_.pageSlot(0)->texture);
    EXPECT_EQ(page_.pageSlot(1)->image, nullptr);
    EXPECT_NE(page_.pageSlot(2)->image, nullptr);
    EXPECT_TRUE(log.contains("load picture: ldhandle="));
    EXPECT_TRUE(log.contains("(thumb_a01c.webp)"));

    // The other tab's missing thumbnail gives up with "no data" and frees
    // the turn of the pictures behind it.
    page_.onButtonSetChanged(nullptr, 0, 2);
    ASSERT_EQ(page_.category(), 2);
    updateUntil([&] { return pageIdle(); });
    EXPECT_TRUE(page_.pageSlot(0)->failed);
    tvn::gui::IGuiListComponent* others = list("page3", "lst_thumbnail");
    EXPECT_EQ(assetOf(below(entry(others, 0), "img_thumbnail")), "05_nodata_00a");

    // Back on a visited tab: its slots keep their pictures, nothing is
    // asked of the loader.
    log.clear();
    page_.onButtonSetChanged(nullptr, 2, 0);
    for (int frame = 0; frame < 10; ++frame) {
        page_.update(1.0f / 60.0f);
    }
    EXPECT_FALSE(log.contains("load picture"));
    EXPECT_NE(page_.pageSlot(0)->image, nullptr);
}

TEST_F(PictureGallery, VariantListBackThenClose)
{
    menusound::ScopedRecordingSounds sounds;
    open();
    page_.onButtonSetChanged(nullptr, 1, 0);
    decide(list("page1", "lst_thumbnail"), 0);
    page_.update(0.0f);
    ASSERT_EQ(page_.step(), 1);
    EXPECT_TRUE(shown(page_.findChild("menu_sabun")));

    page_.onButtonSignal(orlet::OlQID("to_back"));
    EXPECT_FALSE(page_.closeRequest);
    page_.update(0.0f);
    EXPECT_EQ(page_.step(), 0);
    EXPECT_EQ(page_.variantSlot(0), nullptr);
    page_.onButtonSignal(orlet::OlQID("to_back"));
    EXPECT_TRUE(page_.closeRequest);

    // Rows from the packs: a version count past the variant list's 18 slots
    // is clamped, a row without a file name shows "no data".
    common_.system.openPicture("x03");
    page_.onButtonSetChanged(nullptr, 0, 2);
    ASSERT_EQ(page_.pageSlotCount(), 4);
    EXPECT_EQ(page_.pageSlot(2)->id, 11);
    EXPECT_EQ(page_.pageSlot(3)->id, -1);
    decide(list("page3", "lst_thumbnail"), 2);
    page_.update(0.0f);
    ASSERT_EQ(page_.step(), 1);
    EXPECT_EQ(list("menu_sabun", "lst_sabun")->getItemCount(), 18);
    EXPECT_EQ(page_.variantSlot(0)->id, 11);
    EXPECT_EQ(page_.variantSlot(17)->id, -1);
    EXPECT_EQ(page_.variantSlot(18), nullptr);

    // A quick back release does the same, with the cancel sound.
    open();
    sounds.take();
    page_.onTouchPress(0, 0);
    EXPECT_TRUE(page_.onTouch(0, 0, 1, menu::MenuBase::kInputBack));
    EXPECT_TRUE(page_.closeRequest);
    EXPECT_EQ(sounds.take(), (std::vector<std::string>{kCancel}));
    EXPECT_FALSE(page_.onTouch(0, 0, 1, menu::MenuBase::kInputDecide)) << "a decide without the viewer";
}

TEST(PictureCrop, KeepsTheRegionOfItsType)
{
    struct Case {
        std::int32_t width, height, type;
        picture::CropRegion region;
        bool wide;
    };
    const Case cases[] = {
        {1920, 1200, 1, {0, 60, 1920, 1080}, true},
        {1920, 1200, 2, {60, 0, 1800, 1200}, false},
        {1920, 1200, 3, {60, 60, 1800, 1080}, false},
        {1920, 1080, 0, {0, 0, 1920, 1080}, true},
        {1920, 1080, 7, {0, 0, 1920, 1080}, true},
        // A side of 120 pixels or less keeps its whole length.
        {100, 100, 3, {0, 0, 100, 100}, false},
        {121, 120, 3, {60, 0, 1, 120}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " " + std::to_string(c.type));
        const picture::CropRegion r = picture::cropRegion(c.width, c.height, c.type);
        EXPECT_EQ(r.x, c.region.x);
        EXPECT_EQ(r.y, c.region.y);
        EXPECT_EQ(r.width, c.region.width);
        EXPECT_EQ(r.height, c.region.height);
        EXPECT_EQ(picture::isWide(r), c.wide);
    }
    // Rows copied from their place; a buffer shorter than its size gives
    // nothing.
    std::vector<std::uint8_t> rgba(3 * 2 * 4);
    for (std::size_t i = 0; i < rgba.size(); ++i) {
        rgba[i] = static_cast<std::uint8_t>(i);
    }
    const auto kept = picture::cropPixels(rgba.data(), rgba.size(), 3, 2, {1, 1, 2, 1});
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(std::vector<std::uint8_t>(kept.get(), kept.get() + 8),
              (std::vector<std::uint8_t>{16, 17, 18, 19, 20, 21, 22, 23}));
    EXPECT_EQ(picture::cropPixels(rgba.data(), rgba.size() - 1, 3, 2, {0, 0, 3, 2}), nullptr);
    EXPECT_EQ(picture::cropPixels(rgba.data(), rgba.size(), 3, 2, {2, 0, 2, 2}), nullptr);
}

TEST_F(PictureViewer, OpensCroppedWithItsGuide)
{
    openViewerOn(2);
    ASSERT_TRUE(page_.viewerShown());
    EXPECT_TRUE(page_.inputLocked()) << "until the clone's entrance ends";
    // 1920 x 1200 of crop type 1 is 1920 x 1080: no backdrop, no guide 4-10.
    EXPECT_EQ(page_.fullInfo()->width, 1920);
    EXPECT_EQ(page_.fullInfo()->height, 1080);
    GuiNode* clone = page_.findChild("picture_dupli");
    ASSERT_NE(clone, nullptr);
    EXPECT_FALSE(shown(below(clone, "imgback")));
    GuiNode* guide = page_.findChild("component_2");
    EXPECT_TRUE(shown(guide));
    EXPECT_FALSE(shown(below(guide, "sig04")));
    EXPECT_TRUE(shown(below(guide, "sig03")));
    endCloneEntrance();
    EXPECT_FALSE(page_.inputLocked());
    // The guide hides three seconds after the picture showed.
    for (int frame = 0; frame < 170; ++frame) {
        page_.update(1.0f / 60.0f);
    }
    EXPECT_TRUE(shown(guide));
    for (int frame = 0; frame < 20; ++frame) {
        page_.update(1.0f / 60.0f);
    }
    EXPECT_FALSE(shown(guide));
    EXPECT_EQ(page_.signalTime(), 0.0f);
}

TEST_F(PictureViewer, TapRules)
{
    menusound::ScopedRecordingSounds sounds;
    openViewerOn(2);
    endCloneEntrance();
    struct Case {
        std::int32_t dx;
        float held;
        bool tap;
    };
    // Released within 0.4 s and less than 20 px away.
    const Case cases[] = {{10, 0.1f, true}, {19, 0.3f, true}, {20, 0.1f, false}, {25, 0.1f, false}, {10, 0.5f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + " px after " + std::to_string(c.held) + " s");
        ASSERT_TRUE(page_.onTouchPress(100, 100));
        // The timer grows only through the update, which must not see the
        // tap yet: the press is made to age with input locked.
        sounds.take();
        const std::int32_t before = page_.showId();
        ASSERT_EQ(page_.step(), 5);
        ASSERT_FALSE(page_.inputLocked());
        for (float t = 0.0f; t + 1e-4f < c.held; t += 0.05f) {
            page_.update(0.05f);
        }
        EXPECT_TRUE(page_.onTouch(100 + c.dx, 100, 1, menu::MenuBase::kInputDecide));
        page_.update(0.0f);
        if (c.tap) {
            EXPECT_EQ(sounds.take(), (std::vector<std::string>{kDecide}));
            // A tap goes on to the next open picture: 5 to 3 and back.
            EXPECT_EQ(page_.step(), 7);
            updateUntil([&] { return page_.step() == 5; });
            EXPECT_NE(page_.showId(), before);
            endCloneEntrance();
        } else {
            EXPECT_EQ(page_.step(), 5);
            EXPECT_EQ(page_.showId(), before);
        }
    }
    // A quick back closes with the cancel sound; input stays locked until
    // the list has the focus again.
    sounds.take();
    page_.onTouchPress(0, 0);
    EXPECT_TRUE(page_.onTouch(300, 300, 1, menu::MenuBase::kInputBack));
    EXPECT_EQ(sounds.take(), (std::vector<std::string>{kCancel}));
    page_.update(0.0f);
    EXPECT_TRUE(page_.inputLocked());
    updateUntil([&] { return page_.step() == 0; });
    EXPECT_FALSE(page_.inputLocked());
    EXPECT_FALSE(page_.viewerShown());
    EXPECT_EQ(page_.findChild("picture_dupli"), nullptr);
}

TEST_F(PictureViewer, PagingWrapsThroughVersions)
{
    // Category 0 spans 1 to 5; 1, 2 and 4 are closed.
    EXPECT_EQ(picture::nextOpenPicture(3, +1, 1, 5), 5);
    EXPECT_EQ(picture::nextOpenPicture(5, +1, 1, 5), 3) << "wraps past the highest";
    EXPECT_EQ(picture::nextOpenPicture(3, -1, 1, 5), 5) << "wraps past the lowest";
    common_.system.openPicture("a01b");
    EXPECT_EQ(picture::nextOpenPicture(5, +1, 1, 5), 2) << "a version counts as a picture";
    EXPECT_EQ(picture::nextOpenPicture(8, +1, 8, 9), 8) << "the only open one stays";

    // Paging onto a version moves the lists to its base and opens the
    // variant list on it; closing returns to that variant entry.
    openViewerOn(2);
    endCloneEntrance();
    ASSERT_EQ(page_.showId(), 5);
    page_.onTouchPress(10, 10);
    page_.onTouch(10, 10, 1, menu::MenuBase::kInputDecide);
    page_.update(0.0f);
    updateUntil([&] { return page_.step() == 5; });
    EXPECT_EQ(page_.showId(), 2);
    EXPECT_EQ(page_.selectIndex(), 0);
    EXPECT_EQ(page_.sabunIndex(), 1);
    ASSERT_NE(page_.variantSlot(1), nullptr);
    EXPECT_EQ(page_.variantSlot(1)->id, 2);
    endCloneEntrance();
    page_.onTouchPress(0, 0);
    page_.onTouch(0, 0, 1, menu::MenuBase::kInputBack);
    updateUntil([&] { return page_.step() == 1; });
    EXPECT_FALSE(page_.inputLocked());
    EXPECT_EQ(page_.sabunIndex(), -1);
}

TEST_F(PictureViewer, FailedPictureClosesViewer)
{
    menusound::ScopedRecordingSounds sounds;
    // "c04" is open through "c04b", but no picture "c04.webp" exists.
    open();
    ASSERT_EQ(page_.category(), 1);
    updateUntil([&] { return pageIdle(); });
    sounds.take();
    decide(list("page2", "lst_thumbnail"), 0);
    ASSERT_EQ(page_.showId(), 6);
    updateUntil([&] { return page_.step() == 0; });
    EXPECT_EQ(sounds.take(), (std::vector<std::string>{kDecide}));
    EXPECT_FALSE(page_.inputLocked());
    EXPECT_FALSE(page_.viewerShown());
    EXPECT_EQ(page_.fullInfo(), nullptr);
}

} // namespace
} // namespace dravel::test::menus::picturegallery
