// The save and load slot lists over the "savegame" and "loadgame" fixtures
// and a save manager fed records directly: which items exist and in which
// order, the spread filling (five at once, then one a frame), the one
// picture request in flight across every open list, the new-save pick, the
// refused and the accepted deletion requests, and the guarded back input.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>
#include <chrono>
#include <thread>

#include "../../../../tvngui/src/component/ListItemComponentNode.h"
#include "../../../tvngui/manager/GuiManagerTestSeam.h"
#include "../frame/FrameSaveDatabase.h"
#include "CapturingSink.h"
#include "FileBytes.h"
#include "Fixtures.h"
#include "MenuWindowsProbe.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/gamedata/zym/GameDataRoot.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/menu/MenuLoad.h"
#include "game/app/menu/MenuObject.h"
#include "game/app/menu/MenuSave.h"
#include "dravel/fw/input/Input.h"
#include "game/app/saveload/SaveloadManager.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/IGuiImageNode.h"
#include "tvn/gui/IGuiListComponent.h"
#include "tvn/gui/IGuiListItemComponent.h"
#include "tvn/gui/IGuiTextNode.h"

namespace dravel::test::menus::saveloadlist {
namespace {

namespace menu = mirel::app::menu;
using dravel::fw::db::ThumbnailInfo;
using menu::MenuSaveLoadBase;
using mirel::app::saveload::LoadedPicture;
using mirel::app::saveload::SaveloadManager;
using tvn::gui::GuiNode;

// One frame at sixty a second, about 0.0167 s; frame() and framesUntil() pass it on as the elapsed
// time, so menu time runs by frames and not by the wall clock.
constexpr float kFrame = 1.0f / 60.0f;

std::string fixtureText(const char* name)
{
    const Bytes bytes = readBytes(fixturePath(std::string("gui/saveload/") + name));
    return std::string(bytes.begin(), bytes.end());
}

// Every requested picture loads on the next manager update with the full
// 480 x 270 pixels; the requests are counted.
class InstantPictures final : public mirel::app::saveload::SavePictureSource {
public:
    // Lives apart from the source because the save manager takes ownership of the source, and each
    // saves() call makes a new one. Through the shared pointer the counts run on across managers,
    // and a test can read or change them while a manager holds the source.
    struct Shared {
        std::int32_t requests = 0;
        // The largest size `pending` had just after a request. It is never lowered, so a single
        // overlap stays visible to later checks.
        std::int32_t inFlightPeak = 0;
        // The size reported to the manager, kept apart from the buffer's real size. A test can
        // claim a short picture while the buffer behind the pointer stays full length.
        std::int32_t pixelBytes = MenuSaveLoadBase::kPictureBytes;
        std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(MenuSaveLoadBase::kPictureBytes, 0x80);
        std::map<std::int32_t, bool> pending;
    };
    explicit InstantPictures(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}
    bool exists(const std::string&) const override { return true; }
    std::int32_t requestLoad(const std::string&, const char*, std::int32_t) override
    {
        // Handles run 100, 101, 102 and so on, one per request. The count is in the shared part,
        // so a new source over the same Shared doesn't hand out an old handle again.
        const std::int32_t handle = 100 + shared_->requests++;
        shared_->pending[handle] = true;
        shared_->inFlightPeak = std::max(shared_->inFlightPeak, static_cast<std::int32_t>(shared_->pending.size()));
        return handle;
    }
    // Answers for any handle, even a released one. The pointer leads into the shared buffer, so it
    // holds as long as Shared does, and release() frees no pixels: it only strikes the handle from
    // `pending`.
    std::optional<LoadedPicture> findLoaded(std::int32_t) const override
    {
        return LoadedPicture{shared_->pixels.data(), shared_->pixelBytes};
    }
    void release(std::int32_t handle) override { shared_->pending.erase(handle); }

private:
    std::shared_ptr<Shared> shared_;
};

ThumbnailInfo record(std::int64_t time)
{
    ThumbnailInfo info;
    // 29 filler bytes and 20 bytes of scene label make 49. The memcpy below copies just those,
    // without a terminating zero. text2, the comment field, is not set here; the comment test
    // fills it itself.
    const std::string title = std::string(29, 'T') + "05day_1route_02_0012";
    std::memcpy(info.text1, title.data(), title.size());
    std::strcpy(info.text3, "2");
    info.time = time;
    return info;
}

class SaveLoadList : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both data roots are members of the fixture and are installed by address, so TearDown has
        // to set the instances back to null before the fixture is destroyed.
        mirel::app::gamedata::cmn::GameDataRoot::setInstance(&common_);
        mirel::app::gamedata::zym::GameDataRoot::setInstance(&product_);
        manager_ = makeInitializedManager();
        manager_->setRootPath("/gui", "");
    }
    void TearDown() override
    {
        // The order matters: the menus let go of their layouts first, then the layouts go, then
        // the GUI manager they were built with. The data roots are withdrawn last, when no menu or
        // save manager is left.
        for (auto& menu : menus_) {
            menu->onTerm();
            menu->releaseLayout();
        }
        menus_.clear();
        layouts_.clear();
        manager_.reset();
        SaveloadManager::destroy();
        mirel::app::gamedata::zym::GameDataRoot::setInstance(nullptr);
        mirel::app::gamedata::cmn::GameDataRoot::setInstance(nullptr);
    }

    // A manager listing records {context, time}; 101 is the auto-save.
    SaveloadManager& saves(const std::vector<std::pair<std::int32_t, std::int64_t>>& slots)
    {
        // The old manager goes before records_ is cleared, because it was handed pointers into
        // that vector. This also lets one test call saves() several times, each call starting from
        // a new list.
        SaveloadManager::destroy();
        SaveloadManager& manager = SaveloadManager::create(std::make_unique<InstantPictures>(pictures_));
        records_.clear();
        for (const auto& [context, time] : slots) {
            records_.emplace_back(context, record(time));
        }
        // The addresses are taken in a second pass, once records_ has its final size. Taken while
        // the vector was still growing, a reallocation would leave the earlier ones dangling.
        std::vector<std::pair<std::int32_t, const ThumbnailInfo*>> pairs;
        for (const auto& [context, info] : records_) {
            pairs.emplace_back(context, &info);
        }
        manager.buildGameDataList(pairs);
        return manager;
    }

    // A menu of the test's, opened on the fixture's layout as the frames
    // open it and closed by the fixture.
    template <class Menu>
    Menu& open(const char* fixture)
    {
        // The returned reference stays good when further menus are opened: menus_ holds
        // unique_ptrs, so growing the vector moves the pointers and not the menus. It ends when
        // menus_ is cleared.
        menus_.push_back(std::make_unique<Menu>());
        Menu& menu = static_cast<Menu&>(*menus_.back());
        const std::string name = menu.layoutName();
        layouts_.push_back(makeMenuWithLayerText(*manager_, files_.access, name.c_str(), fixtureText(fixture)));
        menu.storeLayout(layouts_.back().get());
        // The calls follow the life of a real menu: layout stored, loaded, attached, hooked, then
        // opened. Slot contents are not filled in here; that starts with the first frame().
        menu.onLoaded();
        menu.attachLayout(layouts_.back().get());
        menu.onHook();
        menu.setOpen(true);
        return menu;
    }

    // One frame: the save manager's poll, then each list's step.
    void frame(std::initializer_list<MenuSaveLoadBase*> menus)
    {
        // The instance is used without a check, so a save manager has to exist before the first
        // frame, made by saves(), by the test itself or by the on-disk fixture.
        SaveloadManager::instance()->update();
        for (MenuSaveLoadBase* menu : menus) {
            menu->update(kFrame);
        }
    }

    // Writes a list as one line for comparison: a slot item gives its number, another item gives
    // "auto" if it has data and "new" if not. A new-save entry followed by slots 7 and 5 reads
    // "new 7 5"; an empty list gives empty text.
    static std::string order(const std::vector<MenuSaveLoadBase::SlotItem>& items)
    {
        std::string text;
        for (const auto& item : items) {
            text += (text.empty() ? "" : " ") + (item.type == MenuSaveLoadBase::kTypeSlot ? std::to_string(item.slot)
                                                 : item.hasData                           ? std::string("auto")
                                                                                          : std::string("new"));
        }
        return text;
    }

    static tvn::gui::IGuiListComponent* list(menu::MenuBase& menu, const char* name)
    {
        return menu::MenuApi::findListNode(menu.findChild("menu_root"), name);
    }
    // The index counts the nodes of the layout's list, not the menu's items. The layout has more
    // nodes than there are saves, so an index past the last item still finds a node, though a
    // hidden one.
    static GuiNode* itemNode(menu::MenuBase& menu, const char* listName, std::int32_t index)
    {
        return list(menu, listName)->getItem(index)->getNode();
    }
    static std::string imageOf(GuiNode* item)
    {
        tvn::gui::IGuiImageNode* image = menu::MenuApi::findImageNode(item, "img_thumb");
        return image != nullptr ? image->getImageLabel().c_str() : "";
    }

    mirel::app::gamedata::cmn::GameDataRoot common_;
    mirel::app::gamedata::zym::GameDataRoot product_;
    std::shared_ptr<InstantPictures::Shared> pictures_ = std::make_shared<InstantPictures::Shared>();
    // Owns the records whose addresses saves() gives to the manager. Leave it unchanged until the
    // next saves() call, since adding an entry could move them.
    std::vector<std::pair<std::int32_t, ThumbnailInfo>> records_;
    ScopedNodeFactory factory_;
    ScopedMemoryFiles files_;
    ManagerPtr manager_;
    std::vector<MenuRef> layouts_;
    std::vector<std::unique_ptr<menu::MenuBase>> menus_;
};

TEST_F(SaveLoadList, ItemsOfEachListInOrder)
{
    // In the second case the times order the slots 7 (300), 5 (200), 3 (100). The auto-save at 50
    // is the oldest and still heads the load list, so its place does not depend on time. In the
    // third it is the newest, yet the switch keeps it out. The save list leaves it out either way.
    const struct {
        const char* name;
        std::vector<std::pair<std::int32_t, std::int64_t>> slots;
        bool autosaveOn;
        const char* save;
        const char* load;
    } cases[] = {
        {"nothing saved: only the new-save entry", {}, true, "new", ""},
        {"newest first; the quick-save is never listed",
         {{3, 100}, {7, 300}, {5, 200}, {101, 50}, {102, 400}},
         true,
         "new 7 5 3",
         "auto 7 5 3"},
        {"the auto-save only while auto-saving is on", {{3, 100}, {101, 500}}, false, "new 3", "3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SaveloadManager& manager = saves(c.slots);
        EXPECT_EQ(order(menu::MenuSave::listItems(manager, false)), c.save);
        EXPECT_EQ(order(menu::MenuLoad::listItems(manager, c.autosaveOn, false)), c.load);
    }
    std::vector<std::pair<std::int32_t, std::int64_t>> full;
    // Slots 0 to 99 get the times 1000 to 1099, so slot 99 is the newest and comes first. With a
    // slot free there would be one more item, the new-save entry, at the front.
    for (std::int32_t slot = 0; slot < SaveloadManager::kSlotCount; ++slot) {
        full.emplace_back(slot, 1000 + slot);
    }
    const auto items = menu::MenuSave::listItems(saves(full), false);
    EXPECT_EQ(items.size(), 100u) << "a hundred saves leave no new-save entry";
    EXPECT_EQ(items.front().slot, 99);

    // The debug lines of the list read (spelled as the logs have it).
    const ScopedLogThreshold debug(orlet::OlLogLevel::Debug);
    // The log shows the records in the order they were fed, 3 before 7, although slot 7 is newer
    // and would be listed first. The messages are debug output, so the threshold has to be lowered
    // before the call.
    const CapturingSink log;
    menu::MenuLoad::listItems(saves({{3, 100}, {7, 300}}), false, false);
    EXPECT_TRUE(log.contains("get gamedatalist size=2"));
    EXPECT_TRUE(log.contains("gemedata[0] = contextnum 3"));
    EXPECT_TRUE(log.contains("gemedata[1] = contextnum 7"));
}

TEST_F(SaveLoadList, FillsFiveThenOnePerFrame)
{
    std::vector<std::pair<std::int32_t, std::int64_t>> slots;
    for (std::int32_t slot = 0; slot < 40; ++slot) {
        slots.emplace_back(slot, 1000 + slot);
    }
    saves(slots);
    menu::MenuLoad& load = open<menu::MenuLoad>("loadgame.gut");
    ASSERT_EQ(list(load, "lst_load")->getItemCount(), 101);
    EXPECT_TRUE(list(load, "lst_load")->getItem(100)->isItemEnabled()) << "each item enabled as it is made";
    EXPECT_EQ(load.itemsFilled(), 0) << "nothing before the first update";
    EXPECT_EQ(imageOf(itemNode(load, "lst_load", 0)), "");

    frame({&load});
    EXPECT_EQ(load.itemsFilled(), 5);
    // Index 4 is the last of the first five and already shows its placeholder image; index 5 is
    // the next in line and is still untouched.
    EXPECT_EQ(imageOf(itemNode(load, "lst_load", 4)), "05_nodata_01a");
    EXPECT_EQ(imageOf(itemNode(load, "lst_load", 5)), "");
    EXPECT_FALSE(itemNode(load, "lst_load", 40)->isVisibleIgnoringParent()) << "nodes past the items hidden";
    // The first frame filled five of the 40, so 35 more at one each bring the count to 40 on frame
    // 36. The step is still 1 then, and frame 37 moves it to 2 and turns the input on.
    for (std::int32_t expected = 6; expected <= 40; ++expected) {
        frame({&load});
        ASSERT_EQ(load.itemsFilled(), expected);
    }
    EXPECT_EQ(load.step(), 1) << "input waits for the frame after the last item";
    frame({&load});
    EXPECT_EQ(load.step(), 2);
    EXPECT_TRUE(load.layout()->isInputEnabled());
    auto* title = menu::MenuApi::findTextNode(itemNode(load, "lst_load", 0), "txt_time");
    ASSERT_NE(title, nullptr);
    EXPECT_FALSE(std::string(title->getText()).empty()) << "the newest save's time";

    // A short list fills on the first frame.
    saves({{1, 10}, {2, 20}});
    menu::MenuSave& save = open<menu::MenuSave>("savegame.gut");
    frame({&save});
    // The new-save entry and two saves make three items, below the five a first frame can fill.
    EXPECT_EQ(save.itemsFilled(), 3);
    EXPECT_EQ(imageOf(itemNode(save, "lst_save", 0)), "05_nodata_02a") << "the new-save entry";
    auto* newSlot = menu::MenuApi::findTextNode(itemNode(save, "lst_save", 0), "txt_new");
    EXPECT_EQ(std::string(newSlot->getText()), "m_save_newslot") << "the key without a UISTRING row";
}

TEST_F(SaveLoadList, OnePictureRequestAcrossMenus)
{
    saves({{1, 10}, {2, 20}, {3, 30}, {101, 40}});
    product_.autosave.enableautosaveall = true;
    menu::MenuSave& save = open<menu::MenuSave>("savegame.gut");
    menu::MenuLoad& load = open<menu::MenuLoad>("loadgame.gut");
    // Stops once seven requests were made and the last one is done; the count alone would end the
    // loop with a picture still in flight. The limit of 60 frames turns a stall into a failed
    // check below instead of an endless loop.
    for (std::int32_t i = 0; i < 60 && (pictures_->requests < 7 || MenuSaveLoadBase::pictureRequestInFlight()); ++i) {
        frame({&save, &load});
        ASSERT_LE(pictures_->inFlightPeak, 1) << "frame " << i;
    }
    EXPECT_EQ(pictures_->requests, 7) << "three saves in one list, four in the other";
    EXPECT_FALSE(MenuSaveLoadBase::pictureRequestInFlight());
    for (const auto* items : {&save.items(), &load.items()}) {
        for (const auto& item : *items) {
            // The new-save entry has no data and gets no picture, so it is passed over before its
            // info is read.
            if (item.hasData) {
                EXPECT_EQ(item.info->stage, MenuSaveLoadBase::SavedataInfo::kPictureShown) << item.slot;
                ASSERT_NE(item.info->holder, nullptr);
                EXPECT_EQ(item.info->holder->width, 480);
                EXPECT_TRUE(item.info->holder->texture) << "the list's own copy";
            }
        }
    }
    EXPECT_TRUE(pictures_->pending.empty()) << "the manager's pictures released after the copy";
}

TEST_F(SaveLoadList, ShortPictureShowsNoData)
{
    // One byte under the expected size is enough to be refused. The buffer itself keeps its full
    // length.
    pictures_->pixelBytes = MenuSaveLoadBase::kPictureBytes - 1;
    saves({{4, 10}});
    menu::MenuSave& save = open<menu::MenuSave>("savegame.gut");
    CapturingSink log;
    for (std::int32_t i = 0; i < 6; ++i) {
        frame({&save});
    }
    EXPECT_TRUE(log.contains("thumbnail size is invalid(contextnum=4)"));
    // Index 1, because the new-save entry takes index 0. The image differs from the
    // "05_nodata_01a" that a freshly filled load item shows, so the check tells a refused picture
    // from one still awaited.
    EXPECT_EQ(imageOf(itemNode(save, "lst_save", 1)), "05_nodata_00a");
}

TEST_F(SaveLoadList, CommentWithoutItsScriptRowShowsItsPreview)
{
    // Each label fills its 28 bytes with no terminator. In the first row the unfinished tag and
    // the blank before it are dropped; in the second the heart tag becomes one three-byte UTF-8
    // character. That expected text is split into two literals because "cd" right after the last
    // \x escape would be read as more hex digits.
    const struct {
        const char* label; // the record's 28 label bytes
        const char* shown;
    } cases[] = {
        {"Kestle: \"The [ruby text=nort", "Kestle: \"The"}, // the record cut a tag short
        {"ab[heart]cd                 ",
         "ab\xE2\x86\xBA"
         "cd"}, // blanks trimmed
        {"scenario_text_label_00000001", "scenario_text_label_00000001"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The memcpy below takes 28 bytes whatever the label's length, so a shorter row would be
        // read past its end.
        ASSERT_EQ(std::strlen(c.label), 28u);
        SaveloadManager::destroy();
        SaveloadManager& manager = SaveloadManager::create(std::make_unique<InstantPictures>(pictures_));
        ThumbnailInfo info = record(10);
        std::memcpy(info.text2, c.label, 28);
        // These bytes follow the label directly. The expected texts don't contain them, so the
        // reading of the label has to stop at byte 28.
        std::memcpy(info.text2 + 28, "day1", 4);
        const std::vector<std::pair<std::int32_t, const ThumbnailInfo*>> pairs{{4, &info}};
        manager.buildGameDataList(pairs);
        menu::MenuLoad& load = open<menu::MenuLoad>("loadgame.gut");
        frame({&load});
        tvn::gui::IGuiTextNode* comment = menu::MenuApi::findTextNode(itemNode(load, "lst_load", 0), "txt_comment");
        ASSERT_NE(comment, nullptr);
        EXPECT_EQ(comment->getText(), c.shown);
        // Each case ends its menu before the next one destroys the save manager and before the
        // local record goes out of scope. Clearing menus_ also keeps TearDown from ending the same
        // menu twice.
        load.onTerm();
        load.releaseLayout();
        menus_.clear();
        layouts_.clear();
    }
}

TEST_F(SaveLoadList, BackOnlyWithinTheGuard)
{
    saves({});
    menu::MenuSave& save = open<menu::MenuSave>("savegame.gut");
    for (const auto& c : {std::pair{0.1f, true}, std::pair{0.5f, false}}) {
        // Reset for each case, or the request made by the accepted input at 0.1 s would still be
        // set when the one at 0.5 s is checked.
        save.closeRequest = false;
        save.onInputBegin();
        save.advanceInputTimer(c.first);
        EXPECT_EQ(save.onInputEnd(1, menu::MenuBase::kInputBack), c.second) << c.first;
        EXPECT_EQ(save.closeRequest, c.second) << c.first;
    }
    EXPECT_FALSE(save.onInputEnd(0, menu::MenuBase::kInputBack)) << "no presses";
}

// Over a save database in a scratch folder, whose list the manager reads
// again after a save or a removal.
class SaveLoadListOnDisk : public SaveLoadList {
protected:
    void SetUp() override
    {
        SaveLoadList::SetUp();
        menu::MenuApi::initialize();
        database_.open();
        saveTo(3, 100);
        saveTo(5, 200);
        saveTo(101, 300);
        // The list is read once the three saves are on disk, and settled before any menu opens, so
        // the tests start from known contents: slots 3 and 5 and the auto-save.
        SaveloadManager::instance()->initGameDataList();
        ASSERT_TRUE(FrameSaveDatabase::settle());
        product_.autosave.enableautosaveall = true;
    }
    void TearDown() override
    {
        SaveLoadList::TearDown();
        menu::MenuApi::initialize();
        database_.close();
    }
    static void saveTo(std::int32_t context, std::int64_t time)
    {
        SaveloadManager& saves = FrameSaveDatabase::manager();
        // Contexts from 101 up are extra slots counted from zero, so 101, the auto-save, is
        // written to extra slot 0. A lower context such as 3 is an ordinary slot number and is
        // passed on as it is.
        context >= 100 ? saves.saveGameDataAsyncToExSlot(context - 101, record(time), true)
                       : saves.saveGameDataAsync(context, record(time), true);
        ASSERT_TRUE(FrameSaveDatabase::settle());
    }
    // Frames until `done` holds; false after 600.
    template <class Done>
    bool framesUntil(MenuSaveLoadBase& list, Done done)
    {
        // The condition is tested before each frame, so no frame runs if it already holds, and
        // once more after the last. The dialogs need MenuApi's own update, and the one-millisecond
        // sleep gives the disk work real time, which simulated frames alone would not.
        for (std::int32_t i = 0; i < 600; ++i) {
            if (done()) {
                return true;
            }
            frame({&list});
            menu::MenuApi::update(kFrame);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    // Finds the first held window with this message key, or null. Callers first wait with
    // framesUntil() for a result that isn't null, then look the window up again instead of keeping
    // the pointer over frames.
    static menu::MenuObject* dialogWith(const char* key)
    {
        for (menu::MenuObject* window : heldWindows()) {
            if (window->messageKey == key) {
                return window;
            }
        }
        return nullptr;
    }

    FrameSaveDatabase database_;
};

TEST_F(SaveLoadListOnDisk, RefreshShowsTheNewSaveFirst)
{
    menu::MenuSave& save = open<menu::MenuSave>("savegame.gut");
    ASSERT_TRUE(framesUntil(save, [&] { return save.step() == 2; }));
    EXPECT_EQ(order(save.items()), "new 5 3");
    // Time 400 is later than the 200 of slot 5 and the 100 of slot 3, so slot 8 belongs right
    // after the new-save entry, at index 1. The open list does not show it until the refresh is
    // asked for.
    saveTo(8, 400);
    save.refreshRequest = true;
    save.holdOpen = true;
    EXPECT_TRUE(save.isOpen());
    ASSERT_TRUE(framesUntil(save, [&] { return save.refreshed() && save.step() == 2; })) << "step " << save.step();
    EXPECT_EQ(order(save.items()), "new 8 5 3");
    EXPECT_EQ(save.items()[1].info->stage, MenuSaveLoadBase::SavedataInfo::kRebuilt)
        << "the rebuilt item keeps the picture its node shows";
    EXPECT_TRUE(save.layout()->isInputEnabled());
}

TEST_F(SaveLoadListOnDisk, DeletionAsksThenRebuilds)
{
    menu::MenuLoad& load = open<menu::MenuLoad>("loadgame.gut");
    ASSERT_TRUE(framesUntil(load, [&] { return load.step() == 2; }));
    EXPECT_EQ(order(load.items()), "auto 5 3");
    // Answer 1 refuses and 0 accepts. The refusal comes first because it leaves slot 5 in place
    // for the second round to delete.
    for (const std::int32_t answer : {1, 0}) {
        SCOPED_TRACE(answer);
        load.deletionTarget = 5;
        ASSERT_TRUE(framesUntil(load, [&] { return dialogWith("string_save_delete_warn") != nullptr; }));
        EXPECT_FALSE(load.layout()->isInputEnabled());
        EXPECT_EQ(dialogWith("string_save_delete_warn")->confirmSound, 13) << "the title's decide sound";
        menu::MenuApi::answer(dialogWith("string_save_delete_warn")->id(), answer);
        // Only an accepted deletion brings up the second message. It has to be answered as well
        // before the list goes back to step 2.
        if (answer == 0) {
            ASSERT_TRUE(framesUntil(load, [&] { return dialogWith("string_msg_deletedata") != nullptr; }));
            EXPECT_EQ(order(load.items()), "auto 3") << "rebuilt from the manager's new list";
            menu::MenuApi::answer(dialogWith("string_msg_deletedata")->id(), 0);
        }
        ASSERT_TRUE(framesUntil(load, [&] { return load.deletionTarget < 0 && load.step() == 2; }));
        EXPECT_EQ(order(load.items()), answer == 0 ? "auto 3" : "auto 5 3");
        EXPECT_TRUE(load.layout()->isInputEnabled());
    }
}

// The lists with the focus on them, as their view gives it.
template <class Menu>
class FocusedList : public Menu {
public:
    // No view runs in these tests to give the list its focus, so the constructor sets it. The
    // `this->` is needed because the member belongs to a base that depends on the template
    // parameter.
    FocusedList() { this->listHasFocus_ = true; }
};

TEST_F(SaveLoadList, DeleteKeyRefusesTheNewEntryAndTakesTheAutosave)
{
    dravel::fw::input::Input* input = dravel::fw::input::Input::createInstance();
    ASSERT_TRUE(input->initialize());
    // Only the delete action (4) and the cancel action (5, without a key
    // map) are bound: to X and Escape.
    constexpr std::int32_t kX = 55;
    constexpr std::int32_t kEscape = 9;
    // The action number is the index into the table, so six entries are needed to reach action 5.
    // The entries not set below have no key.
    std::vector<dravel::fw::input::KeyAction> table(6);
    table[MenuSaveLoadBase::kDeleteAction].codes = {kX};
    table[MenuSaveLoadBase::kDeleteAction].value = 1;
    table[5].codes = {kEscape};
    table[5].value = 1;
    input->setActionTable(table);
    // The key down in one frame (`during` then runs), up in the next.
    const auto press = [&](std::int32_t code, auto during) {
        // The key goes down in one frame and up in the next, so a later press() of the same key
        // counts as a new press. `during` runs between the two, while the key is down.
        input->endFrame();
        input->keyboard().queueKey(code, true);
        input->update(kFrame);
        during();
        input->endFrame();
        input->keyboard().queueKey(code, false);
        input->update(kFrame);
    };
    // Steps just the one list while the key is down, so the other focused list doesn't act on the
    // same press.
    const auto pressDelete = [&](MenuSaveLoadBase& list) { press(kX, [&] { frame({&list}); }); };
    saves({{3, 100}, {101, 200}});
    product_.autosave.enableautosaveall = true;
    // Given values that the deletion has to change; otherwise the checks for empty text and -1
    // further down could pass without anything having been cleared.
    product_.frameText2 = "last autosave";
    product_.frameValue14 = 7;
    auto& save = open<FocusedList<menu::MenuSave>>("savegame.gut");
    auto& load = open<FocusedList<menu::MenuLoad>>("loadgame.gut");
    for (std::int32_t i = 0; i < 3; ++i) {
        frame({&save, &load});
    }
    ASSERT_EQ(save.step(), 2);
    ASSERT_EQ(load.step(), 2);

    CapturingSink log;
    pressDelete(save);
    EXPECT_TRUE(log.contains("SaveでAuto,Quickを削除しようとしました")) << "the new-save entry is no save";
    EXPECT_EQ(save.deletionTarget, -1);
    EXPECT_EQ(save.choice, menu::MenuSave::kChoiceNone) << "nor is the key a pick";

    pressDelete(load);
    EXPECT_EQ(load.deletionTarget, menu::MenuLoad::kAutosaveContext);
    EXPECT_FALSE(load.pickMade);
    EXPECT_TRUE(product_.frameText2.empty()) << "the last auto-save's record goes with it";
    EXPECT_EQ(product_.frameValue14, -1);
    // The key press only set the target. The deletion itself starts in this next update, which
    // moves the list to step 12 and turns its input off.
    frame({&load});
    EXPECT_EQ(load.step(), 12) << "the deletion runs";
    EXPECT_FALSE(load.layout()->isInputEnabled());
    press(kEscape, [&] {
        load.closeOnCancel();
        save.closeOnCancel();
    });
    EXPECT_FALSE(load.closeRequest) << "the deletion's question takes the cancel key";
    EXPECT_TRUE(save.closeRequest) << "an idle list closes on it";
    dravel::fw::input::Input::destroyInstance();
}

// The same fixture under another name, so that its test is grouped in a suite of its own.
class SaveMenu : public SaveLoadList {};

TEST_F(SaveMenu, NewEntryTakesLowestFreeSlot)
{
    // Slots 0, 1 and 3 are taken, so the new entry has to pick 2, the gap, and not 4. By time the
    // list reads "new 3 1 0", which is why index 1 is slot 3 in the last click.
    saves({{0, 10}, {1, 20}, {3, 30}});
    menu::MenuSave& save = open<menu::MenuSave>("savegame.gut");
    frame({&save});
    const auto click = [&](std::int32_t index) {
        save.onItemClicked(itemNode(save, "lst_save", index)->asListItemComponent());
    };
    click(0);
    EXPECT_EQ(save.choice, menu::MenuSave::kChoiceNew);
    EXPECT_EQ(save.chosenSlot, 2);
    EXPECT_EQ(save.chosenIndex, 0);
    EXPECT_FALSE(save.layout()->isInputEnabled()) << "until the owner is done with the pick";
    click(1);
    EXPECT_EQ(save.chosenIndex, 0) << "one pick at a time";

    // Closing drops the pending pick and turns the input back on. Without it the next click would
    // be ignored like the one before.
    save.close();
    EXPECT_EQ(save.choice, menu::MenuSave::kChoiceNone);
    EXPECT_EQ(save.chosenSlot, -1);
    EXPECT_TRUE(save.layout()->isInputEnabled());
    click(1);
    EXPECT_EQ(save.choice, menu::MenuSave::kChoiceExisting);
    EXPECT_EQ(save.chosenSlot, 3) << "the newest save is listed first";
    EXPECT_EQ(save.chosenType, MenuSaveLoadBase::kTypeSlot);
}

} // namespace
} // namespace dravel::test::menus::saveloadlist
