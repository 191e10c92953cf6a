// The gallery and memory scenes: the gallery's request bits, page flows,
// guarded back press and replays; the memory scene's choices and the scene
// machine's answer to its back choice. The scenes run on a game main frame
// whose GUI manager holds bare layouts (a layout counts as loaded once the
// manager holds it); layout events are delivered by the cases themselves.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../../../fw/view/ViewFixture.h"
#include "../../../tvngui/manager/GuiManagerTestSeam.h"
#include "../menu/GalleryRequests.h"
#include "CapturingSink.h"
#include "dravel/fw/media/SoundManager.h"
#include "dravel/fw/media/SoundObject.h"
#include "dravel/fw/media/SoundResource.h"
#include "game/app/frame/gallery/ExtraSceneServices.h"
#include "game/app/frame/MainFrame.h"
#include "game/app/gamedata/SceneFlowData.h"
#include "game/app/frame/SceneState.h"
#include "game/app/frame/gallery/SubFrameGallery.h"
#include "game/app/frame/memory/SubFrameMemory.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/gamedata/zym/GameDataRoot.h"
#include "game/app/krkrz/base/KagGameStatics.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/menu/MenuSoundPlayer.h"
#include "game/app/vfx/VfxManager.h"
#include "orlet/OlQID.h"
#include "tvn/gui/GuiMenu.h"
#include "../../../../tvngui/src/node/GuiNodeFactory.h"

namespace mirel::app::frame {
namespace {

using gallery::SubFrameGallery;
namespace requests = dravel::test::galleryrequests;
using memory::SubFrameMemory;

// One update's length in seconds; thirty of them make the half second that the guard test below
// counts on.
constexpr float kGalleryFrame = 1.0f / 60.0f;
// The input kind that the scenes take as back. Most pages close only on a release of this kind, so
// the cases send kPressKind as well to show that another kind closes nothing.
constexpr std::int32_t kBackKind = 8;
constexpr std::int32_t kPressKind = 1;

// Global because the sound manager's debug callback is a plain function that is handed only the
// line, so it cannot reach a LoopbackSounds object. The lines stay here until the next count
// clears them.
std::vector<std::string> g_extraSoundDump;
void keepExtraSoundLine(const char* line)
{
    g_extraSoundDump.emplace_back(line);
}

// A sound manager on a loopback device that is never rendered, so every
// sound played stays queued and shows in the manager's dump.
class LoopbackSounds {
public:
    // The provider gets 64 filler bytes as its content, since nothing is ever rendered. A failure
    // to create the manager or to start the loopback device leaves started_ false, so the cases
    // assert started() before they count anything.
    LoopbackSounds()
    {
        const std::string bytes(64, 'x');
        sounds_ = tvn::sound::SoundManager::createInstance(
            std::make_shared<tvn::sound::SoundResourceProviderMemory>(bytes.data(), bytes.size(), true), -1);
        started_ = sounds_ != nullptr && sounds_->doInitializeLoopback(48000) == 1;
    }
    // The manager is one shared instance, so releasing it here keeps one round's sounds out of the
    // next round's count. An object of this class must exist before the action whose sound is to
    // be counted.
    ~LoopbackSounds() { tvn::sound::SoundManager::releaseInstance(); }
    LoopbackSounds(const LoopbackSounds&) = delete;
    LoopbackSounds& operator=(const LoopbackSounds&) = delete;

    bool started() const { return started_; }
    // The sounds of that file and category the manager holds.
    int count(const std::string& name, int category) const
    {
        // The dump is the only source of the count: old lines are dropped first, and the callback
        // is attached just around dump(), so log lines from other moments are not collected.
        g_extraSoundDump.clear();
        sounds_->enableDebugLog(true);
        sounds_->setDebugLogCallback(keepExtraSoundLine);
        sounds_->dump();
        sounds_->setDebugLogCallback(nullptr);
        sounds_->enableDebugLog(false);
        // The closing space ends the category number, so category 1 does not also match category
        // 10. For the cancel sound the text is "dump: sound se02_cancel.fcd category 1 ".
        const std::string needle = "dump: sound " + name + " category " + std::to_string(category) + " ";
        int found = 0;
        for (const std::string& line : g_extraSoundDump) {
            found += line.find(needle) != std::string::npos ? 1 : 0;
        }
        return found;
    }

private:
    tvn::sound::SoundManager* sounds_ = nullptr;
    bool started_ = false;
};

constexpr const char* kCancelSoundFile = "se02_cancel.fcd";
constexpr int kUiSoundCategory = 1;

// The game data, the fade and a main frame with a GUI manager, as the scene
// machine gives them to its scenes.
class ExtraSceneFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Made once per process (a second call keeps it); the binary's
        // global environment of the layout helper tests releases it.
        tvn::gui::GuiNodeFactory::createInstance();
        gui_ = dravel::test::makeInitializedManager();
        gui_->setRootPath("/gui", "");
        // Only common_ is reset here; product_ keeps what an earlier round wrote. The table cases
        // call TearDown and SetUp again on the same fixture object, so each round has to set the
        // product data it depends on.
        common_.reset();
        gamedata::cmn::GameDataRoot::setInstance(&common_);
        gamedata::zym::GameDataRoot::setInstance(&product_);
        krkrz::GameStatics::instance().reset();
        vfx::VfxManager::create();
        // The frame gets a plain pointer to the manager that gui_ owns, so TearDown must take it
        // away again before gui_ is reset.
        frame_.guiManager_ = gui_.get();
        // Starts false so that a case finding it true afterwards knows that the scene set it. The
        // same goes for fadeLocked_, which only the replay case turns on, to check that the fade
        // is then left alone.
        frame_.blankUntilReady_ = false;
        frame_.fadeLocked_ = false;
    }
    void TearDown() override
    {
        // Takes away the answer that ReleaseStopsThePlayingMovie installs; otherwise it would
        // outlive that case, and a later one would still be told that a movie is playing.
        gallery::extrascene::answerMoviePlaying(nullptr);
        frame_.viewService_ = nullptr;
        frame_.guiManager_ = nullptr;
        gui_.reset();
        // Layout files must go as well as the manager. A round that expects a page to be missing,
        // such as "movie not held yet", would otherwise find the file written by the round before
        // it.
        files_.access.files.clear();
        vfx::VfxManager::destroy();
        menu::MenuApi::initialize();
        menu::MenuSoundPlayer::instance().stopMenuBgm(false);
        krkrz::GameStatics::instance().reset();
        gamedata::zym::GameDataRoot::setInstance(nullptr);
        gamedata::cmn::GameDataRoot::setInstance(nullptr);
    }

    // A layout file of one plain layer under the manager's root.
    void writeLayout(const char* name)
    {
        // The menu file only names its layer, and the layer is a file of its own. For "movie",
        // /gui/frame/movie.xml refers to movie_h, which is found at /gui/layers/movie_h.gut.
        const std::string layer = std::string(name) + "_h";
        files_.access.files["/gui/frame/" + std::string(name) + ".xml"] =
            "<MenuFile><menu><hLayer><layer>" + layer + "</layer></hLayer></menu></MenuFile>";
        files_.access.files["/gui/layers/" + layer + ".gut"] = dravel::test::kPlainLayer;
    }
    // The manager holds a layout of that name from now on.
    tvn::gui::GuiMenu* holdLayout(const char* name)
    {
        // The files have to be there before loadMenu reads them: a failed read is remembered by
        // the manager, and writing the file later does not undo it.
        writeLayout(name);
        return gui_->loadMenu(std::string(name) + ".xml");
    }

    gamedata::cmn::GameDataRoot common_;
    gamedata::zym::GameDataRoot product_;
    dravel::test::ScopedMemoryFiles files_;
    dravel::test::ManagerPtr gui_;
    MainFrame frame_{1280, 720};
};

// Every case starts with the scene in its top state and two layouts reported open, commenubg below
// and gallery on top. A page opened by a case is therefore the third entry, and after it closes
// two must be left.
class Gallery : public ExtraSceneFixture {
protected:
    void SetUp() override
    {
        ExtraSceneFixture::SetUp();
        // Written before the scene exists, because its initialization is what asks for layouts.
        // The dialog layout gets its file too, though SetUp never reports it as opened.
        for (const char* name : {"commenubg", "gallery", "dialog"}) {
            writeLayout(name);
        }
        gallery_ = std::make_unique<SubFrameGallery>();
        int calls = 0;
        // onInitialize returns 0 as long as it has to be called again. The counter turns an
        // initialization that never finishes into a failure at the tenth such answer instead of an
        // endless loop.
        while (gallery_->onInitialize() == 0) {
            ASSERT_LT(++calls, 10);
        }
        // The order matters: the layout reported last counts as the topmost and receives the
        // input, so gallery has to follow the background.
        open("commenubg");
        open("gallery");
        ASSERT_EQ(gallery_->onUpdate(kGalleryFrame), 0);
        ASSERT_EQ(gallery_->updateState(), SubFrameGallery::kStateTop);
    }
    void TearDown() override
    {
        // The scene goes first, while the GUI manager, the frame's pointers and the game data it
        // was set up with are still in place; the base TearDown removes them.
        gallery_.reset();
        ExtraSceneFixture::TearDown();
    }

    // The GUI manager reports the layout opening (it becomes the topmost).
    void open(const char* name)
    {
        // A layout that the manager does not hold stops the helper here, so the scene is never
        // handed a null layout by this path.
        tvn::gui::GuiMenu* layout = gui_->findMenu(orlet::OlQID(name));
        ASSERT_NE(layout, nullptr) << name;
        gallery_->onOpenMenu(layout, 0);
    }
    // Only reports the closing to the scene. The manager goes on holding the layout, which is why
    // a page asked for a second time can open at once.
    void closed(const char* name) { gallery_->onClosedMenu(gui_->findMenu(orlet::OlQID(name)), 0); }

    bool press(std::int32_t kind = kPressKind)
    {
        const std::int32_t x = 10;
        const std::int32_t y = 20;
        return gallery_->onTouchBegin(&x, &y, 1, kind);
    }
    bool release(std::int32_t kind)
    {
        const std::int32_t x = 10;
        const std::int32_t y = 20;
        return gallery_->onTouchEnd(&x, &y, 1, kind);
    }
    // Updates until the scene ends; its exit code, or 0 when it did not
    // within `limit` updates.
    std::int32_t runToEnd(int limit = 5)
    {
        // Exit codes are non-zero, so 0 can stand for "still running". A scene that hangs gives 0
        // after the limit and fails the caller's comparison with 1 (backed out) or 2 (replay).
        for (int i = 0; i < limit; ++i) {
            if (const std::int32_t code = gallery_->onUpdate(kGalleryFrame); code != 0) {
                return code;
            }
        }
        return 0;
    }

    std::unique_ptr<SubFrameGallery> gallery_;
};

TEST_F(Gallery, RequestOpensOrLoadsItsPage)
{
    // The request bits are cleared when the page opens and kept while its layout is awaited. With
    // 0x4 the scene goes to state 5 and the bits to 0 if "movie" is held; otherwise it stays in
    // state 4 with 0x4 still set.
    const struct {
        const char* what;
        std::uint32_t bits;
        const char* held; // a page layout the manager holds already
        std::int32_t state;
        std::uint32_t bitsAfter;
    } cases[] = {
        {"movie, held: opens at once", 0x4, "movie", 5, 0},
        {"movie not held yet: loads and waits", 0x4, nullptr, 4, 0x4},
        {"library alone", 0x100, "library", 17, 0},
        {"bit 1 alone is no page", 0x1, nullptr, SubFrameGallery::kStateTop, 0x1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new manager for each round, so that a layout held in one round does not count as held
        // in the next. In the first round this undoes the SetUp that the test framework has just
        // run.
        TearDown();
        SetUp();
        if (c.held != nullptr) {
            holdLayout(c.held);
        }
        requests::requestPage(gallery_->menus().top, c.bits);
        EXPECT_EQ(gallery_->onUpdate(kGalleryFrame), 0);
        EXPECT_EQ(gallery_->updateState(), c.state);
        EXPECT_EQ(gallery_->menus().top.selectFlags(), c.bitsAfter);
    }

    // A wait ends only once the layout is there.
    requests::requestPage(gallery_->menus().top, menu::kGalleryRequestMovie);
    // Continues with the scene of the last table round, which is still in the top state and holds
    // no movie layout. The first update therefore enters the wait, and the second shows that time
    // alone does not end it.
    gallery_->onUpdate(kGalleryFrame);
    ASSERT_EQ(gallery_->updateState(), 4);
    gallery_->onUpdate(kGalleryFrame);
    EXPECT_EQ(gallery_->updateState(), 4) << "a layout that never loads keeps the wait";
    // The layout arrives (the manager remembers the failed read, so it is
    // handed over directly).
    tvn::gui::GuiManagerTestSeam(*gui_).adopt(dravel::test::makeMenu("movie").get());
    gallery_->onUpdate(kGalleryFrame);
    EXPECT_EQ(gallery_->updateState(), 5);
    EXPECT_STREQ(gallery_->currentPage(), "movie");
    EXPECT_EQ(gallery_->menus().top.selectFlags(), 0u);
}

TEST_F(Gallery, BackWithinGuardOnce)
{
    // Made before any input, so that the first release, which comes too late, would show up in the
    // count if it played the cancel sound.
    const LoopbackSounds sounds;
    ASSERT_TRUE(sounds.started());
    menu::MenuGallery& top = gallery_->menus().top;
    // Half a second after the press the guard (capped at 0.4 s) has run out.
    EXPECT_FALSE(press());
    // 30 updates of 1/60 s add up to 0.5 s. The guard time stops at its cap of 0.4 s, so the check
    // below compares with the cap and not with the time passed.
    for (int i = 0; i < 30; ++i) {
        gallery_->onUpdate(kGalleryFrame);
    }
    EXPECT_FLOAT_EQ(top.guardTime, menu::MenuGallery::kGuardSeconds);
    EXPECT_FALSE(release(kBackKind));
    EXPECT_FALSE(top.closeRequest);
    EXPECT_EQ(sounds.count(kCancelSoundFile, kUiSoundCategory), 0);
    EXPECT_EQ(gallery_->onUpdate(kGalleryFrame), 0);
    EXPECT_EQ(gallery_->updateState(), SubFrameGallery::kStateTop);

    // Within the guard: taken, and a second release asks nothing more.
    press();
    // The new press started the guard again from zero, so 0.1 s is well below the 0.4 s limit and
    // a back release now counts.
    gallery_->onUpdate(0.1f);
    EXPECT_FALSE(release(kPressKind)) << "only the back input";
    EXPECT_TRUE(release(kBackKind));
    EXPECT_TRUE(top.closeRequest);
    // The repeated release is still reported as taken, but it must not start a second close; the
    // sound count of 1 is what shows that.
    EXPECT_TRUE(release(kBackKind));
    EXPECT_EQ(sounds.count(kCancelSoundFile, kUiSoundCategory), 1) << "the cancel sound plays once";
    // Closing takes more than one update: the first answers 0, moves to the closing state and
    // closes the top menu, and only a later one returns exit code 1 and puts the state back to 0.
    EXPECT_EQ(gallery_->onUpdate(kGalleryFrame), 0);
    EXPECT_EQ(gallery_->updateState(), SubFrameGallery::kStateTopClosing);
    EXPECT_FALSE(top.isOpen());
    EXPECT_EQ(runToEnd(), 1);
    EXPECT_EQ(gallery_->updateState(), 0);
    EXPECT_EQ(gamedata::flowdata::playModeFlags(common_), 0) << "backing out replays nothing";
}

TEST_F(Gallery, PageCloseReturnsToTheTopAndTheNextShowingStartsAfresh)
{
    holdLayout("endinglist");
    // The top menu's input is off while a page shows over it.
    tvn::gui::GuiMenu* topLayout = gui_->findMenu(orlet::OlQID("gallery"));
    topLayout->prepare(false);
    topLayout->setInputEnabled(false);
    ASSERT_FALSE(topLayout->isInputEnabled());
    menu::MenuGallery& top = gallery_->menus().top;
    menu::MenuGalleryEndingList& list = gallery_->menus().endingList;
    // The top menu keeps the address of the pressed node, not a copy, so the node has to live
    // until the return to the top clears selectNode.
    tvn::gui::GuiNode ending;
    top.onButtonSignal(&ending, orlet::OlQID("sel_ending"));
    ASSERT_EQ(top.selectNode(), &ending);
    gallery_->onUpdate(kGalleryFrame);
    open("endinglist");
    ASSERT_EQ(gallery_->updateState(), 15);

    // A back release on the ending list closes it (once) within its guard.
    press();
    // The press restarts the guard of the topmost menu, here the ending list. The back release is
    // then judged by that menu as well, which is why the top menu's closeRequest stays false.
    EXPECT_EQ(list.guardTime, 0.0f);
    EXPECT_TRUE(release(kBackKind));
    EXPECT_TRUE(list.closeRequest);
    EXPECT_FALSE(top.closeRequest);
    gallery_->onUpdate(kGalleryFrame);
    EXPECT_EQ(gallery_->updateState(), SubFrameGallery::kStateTop);
    EXPECT_EQ(top.selectNode(), nullptr);

    // The scene is already back in its top state before the layout is reported closed. It is this
    // report that clears the list's closeRequest and layout, drops its entry and gives the top
    // menu its input back.
    closed("endinglist");
    EXPECT_FALSE(list.closeRequest);
    EXPECT_EQ(list.layout(), nullptr);
    ASSERT_EQ(gallery_->openLayouts().size(), 2u);
    EXPECT_EQ(gallery_->openLayouts().back(), orlet::OlQID("gallery"));
    EXPECT_TRUE(topLayout->isInputEnabled());

    // Asked again, the still-held layout opens at once and stays open.
    requests::requestPage(top, menu::kGalleryRequestEndingList);
    gallery_->onUpdate(kGalleryFrame);
    // The second update is the real check: a closeRequest left over from the first showing would
    // send the scene back to the top here.
    gallery_->onUpdate(kGalleryFrame);
    EXPECT_EQ(gallery_->updateState(), 15);
}

TEST_F(Gallery, ReplaysEndWithCodeTwo)
{
    // The start-up's fade from black, left as it is by a choice without a
    // fade of its own.
    constexpr float kOpeningFade = 0.25f;
    using Choose = std::function<void(menu::MenuGalleryEndingList&)>;
    // The choice is made on the open page, and mode and subIndex are what the scene must leave in
    // GameStatics for the story. Reward 2, for example, ends as mode 5 with sub-index 2.
    struct Case {
        const char* what;
        std::uint32_t request;
        const char* page;
        Choose choose;
        bool fadeLocked;
        std::int32_t mode, subIndex;
        bool choiceFades; // the choosing update starts a 1.0 s fade to black
    };
    const Choose none = [](auto&) {};
    const Case cases[] = {
        {"flowchart scene", menu::kGalleryRequestFlowchart, "flowchart", none, false, 0, 0, false},
        {"reward", menu::kGalleryRequestEndingList, "endinglist", [](auto& page) { requests::chooseReward(page, 2); },
         false, 5, 2, true},
        {"stamp", menu::kGalleryRequestEndingList, "endinglist", [](auto& page) { requests::chooseStamp(page, 7); },
         false, 6, 7, true},
        {"ending", menu::kGalleryRequestEndingList, "endinglist",
         [](auto& page) { requests::chooseEndingButton(page, 1); }, false, 4, 0, true},
        {"the fifth ending button, the frame keeps its fade", menu::kGalleryRequestEndingList, "endinglist",
         [](auto& page) { requests::chooseEndingButton(page, 5); }, true, 4, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        holdLayout(c.page);
        requests::requestPage(gallery_->menus().top, c.request);
        gallery_->onUpdate(kGalleryFrame);
        open(c.page);
        // Set in every round, though only the flowchart round may act on it. The ending list
        // rounds must still end with their own mode, so a chosen scene on a page that is not
        // showing has no effect.
        gallery_->menus().flowchart.sceneChosen = true;
        requests::ownStamp(product_, 7);
        // 0x9 has bits 0 and 3 set, which marks endings 0 and 3 as cleared. These are the
        // sub-indexes that the first and the fifth ending button are expected to give.
        common_.system.gameclear = 0x9;
        c.choose(gallery_->menus().endingList);
        frame_.fadeLocked_ = c.fadeLocked;
        // Taken after SetUp because each round creates a new effect manager, and a reference from
        // an earlier round would point into a destroyed one. Being a reference, it shows the
        // current fade after every update below.
        const vfx::VfxManager::Fade& fade = vfx::VfxManager::instance()->fade();

        EXPECT_EQ(gallery_->onUpdate(kGalleryFrame), 0);
        EXPECT_EQ(gallery_->updateState(), SubFrameGallery::kStateFinish);
        EXPECT_FLOAT_EQ(fade.duration, c.choiceFades ? 1.0f : kOpeningFade);
        EXPECT_EQ(fade.inverted, !c.choiceFades) << "toward black";

        // The update that took the choice only started the fade and the finish state; the code
        // comes from a later one. That one also sets the fade duration to 0, unless the frame has
        // locked its fade, in which case 0.25 stays to the end.
        EXPECT_EQ(runToEnd(), 2);
        EXPECT_FLOAT_EQ(fade.duration, c.fadeLocked ? kOpeningFade : 0.0f) << "the cut to black";
        EXPECT_EQ(gamedata::flowdata::playModeFlags(common_), 1);
        EXPECT_EQ(krkrz::GameStatics::instance().entryMode, c.mode);
        EXPECT_EQ(krkrz::GameStatics::instance().subIndex, c.subIndex);
        EXPECT_EQ(frame_.blankUntilReady_, c.mode != 0) << "the ending list keeps the screen blank";
    }
}

TEST_F(Gallery, InputGoesToTheTopmostLayout)
{
    gallery::GalleryMenus& menus = gallery_->menus();
    const std::int32_t x = 30;
    const std::int32_t y = 40;

    holdLayout("picture");
    requests::requestPage(menus.top, menu::kGalleryRequestPicture);
    gallery_->onUpdate(kGalleryFrame);
    open("picture");
    EXPECT_FALSE(press()) << "no picture shown";
    // A touch event with a count of 0 carries no position, so it must not be taken, whatever the
    // coordinates point to.
    EXPECT_FALSE(gallery_->onTouchBegin(&x, &y, 0, kPressKind)) << "no point";
    EXPECT_FALSE(gallery_->onWheel(1.0f)) << "no flowchart";
    EXPECT_TRUE(release(kBackKind));
    gallery_->onUpdate(kGalleryFrame);
    closed("picture");

    holdLayout("music");
    requests::requestPage(menus.top, menu::kGalleryRequestMusic);
    gallery_->onUpdate(kGalleryFrame);
    open("music");
    // Moves the timer away from zero first; without that, the 0 expected after the press would
    // prove nothing about the press having reached the music menu.
    menus.music.advanceInputTimer(0.3f);
    EXPECT_TRUE(press());
    EXPECT_EQ(menus.music.inputTimer(), 0.0f);
    EXPECT_FALSE(menus.top.closeRequest);
    gallery_->onUpdate(kGalleryFrame);
    closed("music");

    holdLayout("flowchart");
    requests::requestPage(menus.top, menu::kGalleryRequestFlowchart);
    gallery_->onUpdate(kGalleryFrame);
    open("flowchart");
    EXPECT_FALSE(press());
    // The chart's own update raises its frame count, so that the count falling back to 0 shows the
    // wheel event arrived, even though onWheel answers false without a scroll view.
    menus.flowchart.update(kGalleryFrame);
    ASSERT_GT(menus.flowchart.frameCount(), 0);
    EXPECT_FALSE(gallery_->onWheel(-1.0f)) << "no zoom without the chart's scroll view";
    EXPECT_EQ(menus.flowchart.frameCount(), 0) << "the wheel reached the chart";
    EXPECT_EQ(gallery_->openLayouts().back(), orlet::OlQID("flowchart"));
}

TEST_F(Gallery, ReturnToTopShowsTheGalleryView)
{
    for (const bool hasView : {true, false}) {
        SCOPED_TRACE(hasView ? "with a view \"gallery\"" : "without one");
        TearDown();
        SetUp();
        // The second tree has no view called "gallery", so the change of view must fail there: the
        // current view stays "tvnview" and the return to the top state still happens.
        dravel::test::viewfixture::Fixture views(dravel::test::viewfixture::tree(hasView ? "gallery" : "a1"));
        ASSERT_TRUE(views.loaded);
        // The frame only borrows the service of a fixture local to this round, so the pointer is
        // cleared at the end of the loop body, before that fixture is destroyed.
        frame_.viewService_ = views.service;
        holdLayout("library");
        requests::requestPage(gallery_->menus().top, menu::kGalleryRequestLibrary);
        gallery_->onUpdate(kGalleryFrame);
        open("library");
        ASSERT_EQ(gallery_->updateState(), 17);

        // Created just before the return to the top, so the lines found in it belong to that step
        // and not to the opening of the library.
        dravel::test::CapturingSink sink;
        gallery_->menus().library.closeRequest = true;
        gallery_->onUpdate(kGalleryFrame);
        EXPECT_EQ(gallery_->updateState(), SubFrameGallery::kStateTop);
        EXPECT_EQ(views.service->currentView()->getName(), hasView ? "gallery" : "tvnview");
        EXPECT_TRUE(sink.contains("Execute Service::changeView(\"gallery\")"));
        // The Japanese line says that the target view gallery was not found and that no change is
        // possible, so it must appear in exactly the round without that view.
        EXPECT_EQ(sink.contains("遷移先のビュー gallery が見つからないため遷移できません。"), !hasView);
        frame_.viewService_ = nullptr;
    }
}

TEST_F(Gallery, MovieTalvekAndWeaponPagesAnswerTheirInput)
{
    const struct {
        std::uint32_t request;
        const char* page;
        std::int32_t state;
        // The movie page takes any key's release (it skips a movie).
        bool pressTaken;
    } cases[] = {
        {menu::kGalleryRequestMovie, "movie", 5, true},
        {menu::kGalleryRequestTalvek, "talvek", 11, false},
        {menu::kGalleryRequestWeapon, "weapon", 13, false},
    };
    // No fresh fixture here: the three pages run one after the other in the same scene. Each round
    // must therefore end in the top state with its page reported closed, or the next request would
    // start from the wrong place.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        holdLayout(c.page);
        requests::requestPage(gallery_->menus().top, c.request);
        gallery_->onUpdate(kGalleryFrame);
        open(c.page);
        ASSERT_EQ(gallery_->updateState(), c.state);
        EXPECT_FALSE(press());
        // Taking a release and closing are separate things: the movie page answers true to this
        // kind, yet the update that follows must leave the state unchanged.
        EXPECT_EQ(release(kPressKind), c.pressTaken);
        gallery_->onUpdate(kGalleryFrame);
        EXPECT_EQ(gallery_->updateState(), c.state) << "only the back release closes the page";
        EXPECT_TRUE(release(kBackKind));
        gallery_->onUpdate(kGalleryFrame);
        EXPECT_EQ(gallery_->updateState(), SubFrameGallery::kStateTop);
        closed(c.page);
    }
}

TEST_F(Gallery, LayoutEventsReachTheirMenus)
{
    gallery::GalleryMenus& menus = gallery_->menus();
    tvn::gui::GuiMenu* picture = holdLayout("picture");
    tvn::gui::GuiMenu* top = gui_->findMenu(orlet::OlQID("gallery"));
    gallery_->onLoadedMenu(picture);
    gallery_->onLoadedMenu(top);
    EXPECT_EQ(menus.picture.layout(), picture);
    EXPECT_EQ(menus.top.layout(), top);
    EXPECT_EQ(menus.library.layout(), nullptr);

    // Whichever layout closes, the newest entry is the one forgotten.
    open("picture");
    ASSERT_EQ(gallery_->openLayouts().size(), 3u);
    closed("gallery");
    // The entries were commenubg, gallery and picture. Closing gallery removes picture, the last
    // one, so the name gallery is still in the list afterwards.
    EXPECT_EQ(gallery_->openLayouts(), (std::vector<orlet::OlQID>{orlet::OlQID("commenubg"), orlet::OlQID("gallery")}));
}

// These cases either run the scene through the main frame, to see which scene follows it, or make
// a SubFrameMemory directly and read its exit code.
class Memory : public ExtraSceneFixture {
protected:
    // The memory scene as the scene machine runs it, with `choose` applied
    // to its menus once it is made; the states passed and the exit code.
    std::int32_t runMemoryScene(const std::function<void(SubFrameMemory&)>& choose)
    {
        // The frame makes the scene itself, so the factory is the one place where the menus can be
        // given input before the first update. It holds its own copy of the choice function.
        frame_.sceneFrames().setFactory(SCENE_MEMORY, [choose]() -> FrameBase* {
            auto* scene = new SubFrameMemory();
            choose(*scene);
            return scene;
        });
        frame_.setSceneState(SCENE_MEMORY);
        // The loop ends as soon as the frame leaves the memory scene. After 20 updates without a
        // change it returns SCENE_MEMORY, which fails the caller's comparison.
        for (int i = 0; i < 20 && frame_.sceneState() == SCENE_MEMORY; ++i) {
            frame_.onUpdate(kGalleryFrame);
        }
        return frame_.sceneState();
    }
};

TEST_F(Memory, BackGoesToTitle)
{
    gamedata::flowdata::memoryRequest(product_) = 1;
    // A value that no replay in these cases sets, so finding it unchanged shows that back wrote
    // nothing. The prologue choice raised along with back would have made it 3.
    krkrz::GameStatics::instance().entryMode = 2;
    EXPECT_EQ(runMemoryScene([](SubFrameMemory& scene) {
                  scene.memoryMenu().onButtonSignal(orlet::OlQID("to_back"));
                  scene.memoryMenu().onButtonSignal(orlet::OlQID("jmp_prologue"));
              }),
              SCENE_TITLE);
    EXPECT_EQ(frame_.childResult(), SubFrameMemory::kBackExitCode);
    EXPECT_EQ(gamedata::flowdata::memoryRequest(product_), 0);
    EXPECT_EQ(krkrz::GameStatics::instance().entryMode, 2) << "back sets up no replay";
    EXPECT_FALSE(frame_.blankUntilReady_);

    // A replay still goes on into the story.
    gamedata::flowdata::memoryRequest(product_) = 1;
    EXPECT_EQ(
        runMemoryScene([](SubFrameMemory& scene) { scene.memoryMenu().onButtonSignal(orlet::OlQID("jmp_prologue")); }),
        SCENE_STORY);
    EXPECT_EQ(frame_.childResult(), SubFrameMemory::kReplayExitCode);
}

TEST_F(Memory, ChoicesSetUpTheReplayInOrder)
{
    // An index of -1 means that choice is not made. Rows with two choices show which one wins when
    // both are pending in the same update.
    struct Case {
        const char* what;
        bool prologue;
        std::int32_t reward, stamp, ending;
        std::int32_t mode, subIndex;
        bool bgmStopped;
    };
    // The order is prologue, reward, stamp, ending. In the second row reward 1 and stamp 3 are
    // both raised, and the result is mode 5 with sub-index 1, so the stamp was passed over.
    const Case cases[] = {
        {"prologue keeps the sub-index", true, 1, -1, -1, 3, 9, false},
        {"reward stops the menu music", false, 1, 3, -1, 5, 1, true},
        {"stamp before ending", false, -1, 3, 2, 6, 3, false},
        {"ending", false, -1, -1, 2, 4, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        // A marker that no choice in the table produces. The prologue row expects the 9 to
        // survive, while the other rows must replace it with their own index.
        krkrz::GameStatics::instance().subIndex = 9;
        gamedata::flowdata::memoryRequest(product_) = 1;
        const LoopbackSounds sounds;
        ASSERT_TRUE(sounds.started());
        SubFrameMemory scene;
        // The memory menu's set-up starts the extra music, once.
        tvn::gui::GuiMenu* memoryLayout = holdLayout("memory");
        scene.onOpenMenu(memoryLayout, 0);
        // The same layout is reported open a second time on purpose: the count of 1 for the music
        // file below shows that the set-up does not start the music again.
        scene.onOpenMenu(memoryLayout, 0);
        EXPECT_EQ(scene.memoryMenu().layout(), memoryLayout);
        EXPECT_EQ(menu::MenuSoundPlayer::instance().menuBgmKind(), menu::MenuSoundPlayer::kMenuBgmExtra);
        EXPECT_EQ(sounds.count("bgm28.fcd", 4), 1);

        // Each menu's request as its layout raises it.
        if (c.prologue) {
            scene.memoryMenu().onButtonSignal(orlet::OlQID("jmp_prologue"));
        }
        // The position in the list is the reward's index, so reward 1 presses "reward02" and is
        // expected as sub-index 1.
        constexpr const char* kRewardNodes[] = {"reward01", "reward02", "reward03", "reward_final"};
        tvn::gui::GuiNode reward;
        if (c.reward >= 0) {
            reward.setName(orlet::OlQID(kRewardNodes[c.reward]));
            scene.stampMenu().onButtonSignal(&reward);
        }
        if (c.stamp >= 0) {
            requests::StampItem item("lit_stamp", c.stamp);
            scene.stampMenu().onButtonSignal(item.button());
        }
        if (c.ending >= 0) {
            // The item's ending has to be marked as cleared for the choice to be valid: ending 2
            // sets the bit 1 << 2, which is 4.
            common_.system.gameclear = 1u << c.ending;
            requests::StampItem item("lit_ending", c.ending);
            scene.endingMenu().onListItemDecided(item.item());
        }

        std::int32_t code = 0;
        for (int i = 0; i < 5 && code == 0; ++i) {
            code = scene.onUpdate(kGalleryFrame);
        }
        EXPECT_EQ(code, SubFrameMemory::kReplayExitCode);
        EXPECT_EQ(krkrz::GameStatics::instance().entryMode, c.mode);
        EXPECT_EQ(krkrz::GameStatics::instance().subIndex, c.subIndex);
        EXPECT_EQ(gamedata::flowdata::memoryRequest(product_), 0);
        EXPECT_TRUE(frame_.blankUntilReady_);
        // Only the reward choice ends the menu music. For the others both the sound and its kind
        // must still be there when the scene has given its exit code.
        EXPECT_EQ(menu::MenuSoundPlayer::instance().menuBgm() == nullptr, c.bgmStopped);
        EXPECT_EQ(menu::MenuSoundPlayer::instance().menuBgmKind() == menu::MenuSoundPlayer::kMenuBgmNone, c.bgmStopped);
    }
}

TEST_F(Memory, MovieMenuClosesWhenNoMovieIsLeft)
{
    // Bit n opens movie n, so 0b001 lets playMovie(0) succeed; the next case uses 0b010 for movie
    // 1.
    common_.system.movieopen = 0b001;
    SubFrameMemory scene;
    ASSERT_TRUE(scene.movieMenu().playMovie(0));
    scene.movieMenu().setOpen(true);
    const std::int32_t x = 0;
    // No answer about a running movie is installed here, so the movie counts as over: the release
    // is not taken, and the next update clears isPlaying without closing the list.
    EXPECT_FALSE(scene.onTouchEnd(&x, &x, 1, kPressKind)) << "no movie plays";
    EXPECT_EQ(scene.onUpdate(kGalleryFrame), 0);
    EXPECT_FALSE(scene.movieMenu().isPlaying());
    EXPECT_TRUE(scene.movieMenu().isOpen()) << "the list stays for the next movie";
    EXPECT_EQ(scene.updateState(), 0) << "the memory menu stays";
}

TEST_F(Memory, ReleaseStopsThePlayingMovie)
{
    const LoopbackSounds sounds;
    ASSERT_TRUE(sounds.started());
    // Says that a movie is running for as long as it is installed. Without it the release would be
    // ignored, as in the case before.
    gallery::extrascene::answerMoviePlaying([] { return true; });
    common_.system.movieopen = 0b010;
    SubFrameMemory scene;
    ASSERT_TRUE(scene.movieMenu().playMovie(1));
    scene.movieMenu().setOpen(true);
    const std::int32_t x = 0;
    EXPECT_TRUE(scene.onTouchEnd(&x, &x, 1, kPressKind));
    EXPECT_FALSE(scene.movieMenu().isPlaying());
    EXPECT_EQ(sounds.count(kCancelSoundFile, kUiSoundCategory), 1);
    // The answer still says that a movie is running, but the menu has ended its own, so even a
    // back release is not taken and no second cancel sound is played.
    EXPECT_FALSE(scene.onTouchEnd(&x, &x, 1, kBackKind)) << "the movie menu no longer plays";
    EXPECT_EQ(sounds.count(kCancelSoundFile, kUiSoundCategory), 1);
}

} // namespace
} // namespace mirel::app::frame
