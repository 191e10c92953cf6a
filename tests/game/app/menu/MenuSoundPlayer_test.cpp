// The menu sound player: the UI effects' guards, the buttons of a layout it
// is registered with, the menu music by kind and clear bits, the music
// gallery's track and sample, all through a library that records its calls;
// and one effect played on a loopback device after the player let it go.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../../../fw/media/SoundTestSupport.h"
#include "../../../tvngui/manager/GuiManagerTestSeam.h"
#include "CapturingSink.h"
#include "RecordingMenuSounds.h"
#include "dravel/fw/media/SoundManager.h"
#include "game/app/menu/MenuClock.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/menu/MenuSoundPlayer.h"
#include "tvn/gui/GuiMenu.h"
#include "../../../../tvngui/src/node/GuiNodeFactory.h"
#include "tvn/gui/IGuiButtonComponent.h"
#include "../../../../tvngui/src/collision/CollisionNode.h"
#include "../../../../tvngui/src/component/ButtonComponentNode.h"

namespace dravel::test::menusound {
namespace {

using Lines = std::vector<std::string>;
using Player = mirel::app::menu::MenuSoundPlayer;
using Library = Player::Library;
namespace menu = mirel::app::menu;
namespace gamedata = mirel::app::gamedata;

// The player on a recording library, effects unmuted, every guard passed
// and no menu music; the game data's clear bits are the case's.
class MenuSoundPlayer : public ::testing::Test {
protected:
    // The player is a process-wide singleton, so the fixture swaps in its own library and hands
    // the old one back in TearDown. State left in the player would otherwise reach the next case.
    void SetUp() override
    {
        auto library = std::make_unique<RecordingLibrary>(log);
        // The raw pointer has to be taken before the move, since `library` is null afterwards and
        // the player owns the object from then on.
        library_ = library.get();
        previous_ = player.setLibrary(std::move(library));
        common_.reset();
        gamedata::cmn::GameDataRoot::setInstance(&common_);
        // Last-played times outlive a case because they sit in the singleton. Without this step an
        // effect played at the end of one case could silence the first one of the next.
        nextFrame();
    }
    void TearDown() override
    {
        // Music and sample are stopped while the recording library is still in place, so sounds it
        // made are let go before the library itself is replaced.
        player.stopMenuBgm(false);
        player.stopMusic();
        player.stopGallerySe();
        // The base volume is kept in the singleton and scales later gallery volumes, so it goes
        // back to 1 for the next case.
        player.setGallerySeBaseVolume(1.0f);
        player.setLibrary(std::move(previous_));
        gamedata::cmn::GameDataRoot::setInstance(nullptr);
    }

    // Past every effect's repeat guard.
    static void nextFrame() { menu::advanceMenuClock(1.0f / 60.0f); }
    // Returns the calls recorded since the last take and leaves the log empty, so an expectation
    // sees just the calls of its own step. A take whose result is dropped serves to discard set-up
    // calls.
    Lines take() { return std::exchange(log, {}); }

    Lines log;
    Player& player = Player::instance();
    // Not owned: it points into the library held by the player and is valid until TearDown swaps
    // that library out. Cases use it to make the library refuse sounds.
    RecordingLibrary* library_ = nullptr;
    gamedata::cmn::GameDataRoot common_;

private:
    std::unique_ptr<Library> previous_;
};

// A play line holds the file, the flags in hex and three numbers. The last is the start position,
// as the gallery case shows: a track started at 12.5 records 12.5 there.
const std::string kDecidePlay = "play se01_decide.fcd 0x22 0 0 0";

// Index 0 gives se01, 1 gives se02 and 15 gives se16, so the number in the file name is the index
// plus one. Index 8 lies inside the table but makes no call at all, just like 16 and -1 outside
// it.
TEST_F(MenuSoundPlayer, SameEffectOncePer10ms)
{
    struct Case {
        const char* what;
        std::vector<std::int32_t> indexes;
        Lines expected;
    };
    const Case cases[] = {
        {"the same effect twice in a frame", {0, 0}, {"create se01_decide.fcd 1", kDecidePlay}},
        {"two effects in a frame",
         {0, 1},
         {"create se01_decide.fcd 1", kDecidePlay, "create se02_cancel.fcd 1", "play se02_cancel.fcd 0x22 0 0 0"}},
        {"the last index", {15}, {"create se16_btnon_title.fcd 1", "play se16_btnon_title.fcd 0x22 0 0 0"}},
        {"the error sound and indexes outside the table", {8, 16, -1}, {}},
    };
    for (const Case& c : cases) {
        // One frame is 1/60 s, about 16.7 ms, which is longer than the 10 ms guard. Index 0 in the
        // second row is therefore not refused because of the first row.
        nextFrame();
        for (const std::int32_t index : c.indexes) {
            player.playSe(index);
        }
        EXPECT_EQ(take(), c.expected) << c.what;
    }

    // The guard is 0.01 s on the menu clock: just under it the effect stays
    // silent, past it it plays again.
    nextFrame();
    // Played at t, refused at t + 9 ms, played again at t + 11 ms. The refused call must not renew
    // the last-played time: if it did, the third call would come just 2 ms after it and stay
    // silent. The size of 2 is the create and the play of the first call.
    player.playSe(0);
    menu::advanceMenuClock(0.009f);
    player.playSe(0);
    EXPECT_EQ(take().size(), 2u);
    menu::advanceMenuClock(0.002f);
    player.playSe(0);
    EXPECT_EQ(take(), (Lines{"create se01_decide.fcd 1", kDecidePlay}));
}

TEST_F(MenuSoundPlayer, SilentWhileAnyMenuSetsUp)
{
    // Index 1 is asked for only while muted below, so its time has to be the same at the end of
    // the case.
    const float lastCancel = player.lastPlayed()[1];
    {
        const Player::ScopedSeMute outer;
        {
            // The mutes nest. When the inner one ends the outer one still holds, so the effect
            // asked for afterwards must stay silent; a plain on/off flag would already have been
            // cleared here.
            const Player::ScopedSeMute inner;
            player.playSe(0);
        }
        nextFrame();
        player.playSe(1);
        EXPECT_TRUE(take().empty()) << "one set-up still runs";
    }
    player.playSe(0);
    EXPECT_EQ(take(), (Lines{"create se01_decide.fcd 1", kDecidePlay}));
    EXPECT_EQ(player.lastPlayed()[1], lastCancel) << "a refused effect keeps its last-played time";
}

// A layout of four buttons: the back button, two with listed parameters and
// one whose parameter is not listed. Each is found by its tag, "t_" + its
// Name.
std::string buttonXml(const char* name, const char* actionParam)
{
    // The button and its collision child share one size, and CollisionName points at that child by
    // its name "hit". The action parameter is the part that varies between the four buttons and
    // decides the click effect.
    const std::string size = "<Size><W>100</W><H>40</H></Size>";
    return std::string("<ButtonComponentNode xmlns:xsi=\"x\"><Name>") + name + "</Name><Tag>t_" + name + "</Tag>" +
           size + "<Children><CollisionNode><Name>hit</Name>" + size +
           "</CollisionNode></Children><TextName>none</TextName><CollisionName>hit</CollisionName><ActionParam>" +
           actionParam + "</ActionParam></ButtonComponentNode>";
}

class MenuSoundPlayerButtons : public MenuSoundPlayer {
protected:
    void SetUp() override
    {
        MenuSoundPlayer::SetUp();
        // The node factory is shared by the process. It is created only if nobody has done so, and
        // ownsFactory_ remembers that, so TearDown releases just a factory made here.
        if (tvn::gui::GuiNodeFactory::getInstance() == nullptr) {
            tvn::gui::GuiNodeFactory::createInstance();
            ownsFactory_ = true;
        }
        // The in-memory path has to match the root path "/gui" and the section name "sounds" used
        // below, and the text must be there before the section is created and prepared.
        files_.access.files["/gui/layers/sounds.gut"] =
            "<Layer xmlns:xsi=\"x\"><Widgets><WidgetNode><Name>w</Name><Children>" + buttonXml("btn_back", "to_back") +
            buttonXml("btn_reward", "reward_final") + buttonXml("btn_config", "to_config") +
            buttonXml("btn_other", "not_listed") + "</Children></WidgetNode></Widgets></Layer>";
        gui_->setRootPath("/gui", "");
        layout_ = makeMenu("sounds");
        layout_->setManager(gui_.get());
        layout_->createSection("sounds", "", 1);
        layout_->prepare(false);
    }
    void TearDown() override
    {
        // The player outlives the layout, so it has to let go of the buttons before they are
        // destroyed. A case may have unregistered already, so a second call must do no harm. The
        // layout then goes before its manager, and the factory last.
        player.unregisterFrom(layout_.get());
        layout_.reset();
        gui_.reset();
        if (ownsFactory_) {
            tvn::gui::GuiNodeFactory::releaseInstance();
        }
        MenuSoundPlayer::TearDown();
    }

    // Gives null, along with a failed expectation, when the tag is not found; click and pointerIn
    // then skip the call instead of following a null pointer. The static cast relies on the
    // layout's buttons all being ButtonComponentNode elements.
    tvn::gui::ButtonComponentNode* button(const char* name)
    {
        tvn::gui::IGuiButtonComponent* found = nullptr;
        EXPECT_TRUE(layout_->findButton(found, orlet::OlQID(("t_" + std::string(name)).c_str()))) << name;
        return found != nullptr ? static_cast<tvn::gui::ButtonComponentNode*>(found->getNode()) : nullptr;
    }
    void click(const char* name)
    {
        // A fresh frame keeps the repeat guard from swallowing an effect that an earlier click has
        // just played.
        nextFrame();
        if (auto* node = button(name)) node->click(false);
    }
    void pointerIn(const char* name)
    {
        nextFrame();
        // The pointer enters through the button's collision node, so that node is passed as the
        // one hit.
        if (auto* node = button(name)) node->onIn(node->getCollisionNode(), 0, 0);
    }

    ScopedMemoryFiles files_;
    ManagerPtr gui_ = makeInitializedManager();
    MenuRef layout_;
    bool ownsFactory_ = false;
};

TEST_F(MenuSoundPlayerButtons, ClicksAndBackHoverPlayTheirEffectsUntilUnregistered)
{
    click("btn_back");
    EXPECT_TRUE(take().empty()) << "not registered yet";

    player.registerWith(layout_.get());
    // Registering a second time must not add a second listener. The single unregisterFrom at the
    // end shows it: a listener left over would still sound on the last click.
    player.registerWith(layout_.get());
    struct Case {
        const char* button;
        bool click;
        const char* sound;
    };
    // A null sound means no library call at all. Hovering is heard on the back button but not on
    // the reward button, while a click on a button with an unlisted parameter is silent.
    const Case cases[] = {
        {"btn_back", true, "se02_cancel.fcd"},         {"btn_reward", true, "se06_brummel.fcd"},
        {"btn_config", true, "se14_decide_title.fcd"}, {"btn_other", true, nullptr},
        {"btn_back", false, "se15_btnon.fcd"},         {"btn_reward", false, nullptr},
    };
    for (const Case& c : cases) {
        c.click ? click(c.button) : pointerIn(c.button);
        const Lines expected = c.sound != nullptr ? Lines{"create " + std::string(c.sound) + " 1",
                                                          "play " + std::string(c.sound) + " 0x22 0 0 0"}
                                                  : Lines{};
        EXPECT_EQ(take(), expected) << c.button << (c.click ? " click" : " pointer in");
    }

    player.unregisterFrom(layout_.get());
    click("btn_back");
    EXPECT_TRUE(take().empty()) << "unregistered";
}

TEST_F(MenuSoundPlayer, TitleBgmByClearBits)
{
    struct Case {
        std::uint32_t gameclear;
        const char* music;
    };
    // bgm45 needs all five low bits of 0x1f, and higher bits make no difference: 0xff has them all
    // and passes. 0x1e lacks bit 0, 0x0f lacks bit 4, 0x1b lacks bit 2, and 0x20 has none of the
    // five, so these fall back to bgm01.
    const Case cases[] = {
        {0x1f, "bgm45.fcd"}, {0xff, "bgm45.fcd"}, {0x1e, "bgm01.fcd"}, {0x0f, "bgm01.fcd"},
        {0x1b, "bgm01.fcd"}, {0x00, "bgm01.fcd"}, {0x20, "bgm01.fcd"},
    };
    for (const Case& c : cases) {
        common_.system.gameclear = c.gameclear;
        // The sink has to exist before the music starts, because the line it looks for is logged
        // during playMenuBgm.
        const CapturingSink sink;
        player.playMenuBgm(Player::kMenuBgmTitle);
        EXPECT_EQ(take(),
                  (Lines{"create " + std::string(c.music) + " 4", "play " + std::string(c.music) + " 0x2 0 0 0"}))
            << std::hex << c.gameclear;
        EXPECT_TRUE(sink.contains("[" + std::string(c.music) + "]")) << "recorded as heard";
        EXPECT_EQ(player.menuBgmKind(), Player::kMenuBgmTitle);
        player.playMenuBgm(Player::kMenuBgmTitle);
        EXPECT_TRUE(take().empty()) << "the same kind twice starts once";
        // Stopping also sets the kind back to none. Without that the next row would count as the
        // same kind and start nothing.
        player.stopMenuBgm(false);
        EXPECT_EQ(take(), (Lines{"stop " + std::string(c.music) + " 0"}));
    }

    // Kind 1 replaces the title's music at once; another kind only stops it.
    common_.system.gameclear = 0;
    player.playMenuBgm(Player::kMenuBgmTitle);
    take();
    player.playMenuBgm(Player::kMenuBgmExtra);
    EXPECT_EQ(take(), (Lines{"stop bgm01.fcd 0", "create bgm28.fcd 4", "play bgm28.fcd 0x2 0 0 0"}));
    // Kind 2 has no music of its own: the running track is stopped, nothing is created, and both
    // the kind and the sound are cleared.
    player.playMenuBgm(2);
    EXPECT_EQ(take(), (Lines{"stop bgm28.fcd 0"}));
    EXPECT_EQ(player.menuBgmKind(), Player::kMenuBgmNone);
    EXPECT_EQ(player.menuBgm(), nullptr);

    // Without a sound the kind stays none, so the next call tries again; a
    // stop with its fade flag fades over a second.
    library_->givesSounds = false;
    // The library records the create but gives no sound, so no play follows. That is the first of
    // the two create lines expected below; the second comes from the retry, which would be skipped
    // if the failed call had stored its kind.
    player.playMenuBgm(Player::kMenuBgmExtra);
    EXPECT_EQ(player.menuBgmKind(), Player::kMenuBgmNone);
    library_->givesSounds = true;
    player.playMenuBgm(Player::kMenuBgmExtra);
    player.stopMenuBgm(true);
    EXPECT_EQ(take(),
              (Lines{"create bgm28.fcd 4", "create bgm28.fcd 4", "play bgm28.fcd 0x2 0 0 0", "stop bgm28.fcd 1"}));
}

TEST_F(MenuSoundPlayer, GalleryTrackAndSample)
{
    player.playMusic("bgm03g.fcd", 12.5f);
    EXPECT_EQ(take(), (Lines{"create bgm03g.fcd 4", "play bgm03g.fcd 0x6 0.3 0.3 12.5"}));
    EXPECT_EQ(player.getMusicTime(), 12.5f);

    // A new track ends the one it replaces; a paused one reads 0.
    player.playMusicPaused("bgm04g.fcd", 3.0f);
    // The old track is stopped before the new one is created. A paused track is started at its
    // position and suspended straight after, so its time reads 0 here even though it was started
    // at 3.
    EXPECT_EQ(take(), (Lines{"stop bgm03g.fcd 0", "create bgm04g.fcd 4", "play bgm04g.fcd 0x6 0.3 0.3 3",
                             "suspend bgm04g.fcd"}));
    EXPECT_EQ(player.getMusicTime(), 0.0f);
    player.stopMusic();
    EXPECT_EQ(take(), (Lines{"stop bgm04g.fcd 0"}));
    EXPECT_EQ(player.getMusicTime(), 0.0f);

    player.playGallerySe("se101.fcd");
    player.playGallerySe("se102.fcd");
    player.stopGallerySe();
    EXPECT_EQ(take(), (Lines{"create se101.fcd 6", "play se101.fcd 0x6 0.3 0.3 0", "stop se101.fcd 0",
                             "create se102.fcd 6", "play se102.fcd 0x6 0.3 0.3 0", "stop se102.fcd 0"}));

    // The base volume multiplies the volume and records no call itself; it counts from the next
    // setGallerySeVolume. With base 1 the result is 0.5, with base 0.5 it is 0.25. Base 2.0 is
    // held to 1, giving 0.5 again where an unlimited base would give 1.
    player.setGallerySeVolume(0.5f);
    player.setGallerySeBaseVolume(0.5f);
    player.setGallerySeVolume(0.5f);
    player.setGallerySeBaseVolume(2.0f);
    player.setGallerySeVolume(0.5f);
    EXPECT_EQ(take(), (Lines{"volume 6 0.5", "volume 6 0.25", "volume 6 0.5"}));
}

// The media library's own: an effect the player did not keep is heard on.
using MenuSoundPlayerPlayback = tvn::sound::test::LoopbackTest;

TEST_F(MenuSoundPlayerPlayback, EffectPlaysOnAfterThePlayerLetsGo)
{
    Player& player = Player::instance();
    // With null the player works on the real media library, whose output the loopback device
    // renders.
    player.setLibrary(nullptr);
    // A full second moves the clock past the guard, in case an earlier case of the same process
    // has just played effect 0.
    menu::advanceMenuClock(1.0f);
    player.playSe(0);
    EXPECT_GT(tvn::sound::test::rms(render(0.3)), 0.2);
    // The second call renders the next 0.3 s of the same effect. It would be near silence if the
    // sound ended once the player dropped its reference.
    EXPECT_GT(tvn::sound::test::rms(render(0.3)), 0.2) << "still heard";
}

} // namespace
} // namespace dravel::test::menusound
