// The configuration menu over the "config" fixture: sliders taken by the
// hundredth with their sound at most every 0.1 s, the custom text preset the
// window opacity makes, the autosave switch the timings turn on and off, the
// language question, and the window sizes asked of the host only for a
// window.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../../../tvngui/manager/GuiManagerTestSeam.h"
#include "../gamedata/InstalledTable.h"
#include "CapturingSink.h"
#include "FileBytes.h"
#include "Fixtures.h"
#include "MenuWindowsProbe.h"
#include "ScopedLanguage.h"
#include "dravel/epk/autogen/UICONST.h"
#include "dravel/fw/thread/JobManager.h"
#include "dravel/fw/thread/MainFrameJobs.h"
#include "fw/platform/null/NullHost.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/gamedata/zym/GameDataRoot.h"
#include "game/app/krkrz/base/KagStoryFrame.h"
#include "game/app/krkrz/module/KagSound.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/menu/MenuClock.h"
#include "game/app/menu/MenuConfig.h"
#include "game/app/menu/MenuConfigTextPreview.h"
#include "game/app/menu/MenuSoundPlayer.h"
#include "game/app/menu/StoryFunctionMenus.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/IGuiButtonComponent.h"
#include "tvn/gui/IGuiButtonSetComponent.h"
#include "tvn/gui/IGuiSliderComponent.h"
#include "tvn/gui/IGuiTextNode.h"

namespace dravel::test::menus::config {
namespace {

namespace menu = mirel::app::menu;
namespace gamedata = mirel::app::gamedata;
using menu::MenuApi;
using menu::MenuConfig;
using Autosave = gamedata::cmn::GameDataAutosave;
using mirel::app::gamedata::ResidentEpkPacks;
namespace KagSound = mirel::app::krkrz::KagSound;

// Counts the decide effects the menu plays.
class DecideCounter final : public menu::MenuSoundPlayer::Library {
public:
    // Accepts each call and does nothing. It reports itself neither playing nor active, with both
    // times at zero, so a test never depends on how long an effect lasts.
    class Sound final : public Library::Sound {
    public:
        void play(const tvn::sound::SoundPlayInfo&) override {}
        void stop(float) override {}
        void suspend() override {}
        void resume() override {}
        bool isPlaying() const override { return false; }
        bool isActive() const override { return false; }
        float playingTime() const override { return 0.0f; }
        float totalTime() const override { return 0.0f; }
    };
    // Keeps a reference, so the counter must outlive the library. The fixture owns both ends of
    // this: the int is its member, and TearDown takes the library out before the members go.
    explicit DecideCounter(int& count) : count_(count) {}
    std::shared_ptr<Library::Sound> create(const std::string& name, tvn::sound::SoundCategory) override
    {
        // The count goes up when the sound is asked for, not when play() is called. The tests'
        // numbers therefore rest on the player creating one sound for each decide effect it plays.
        if (name == "se01_decide.fcd") {
            ++count_;
        }
        // Other names get a sound too, so the menu runs the same path for them, only uncounted.
        return std::make_shared<Sound>();
    }
    void setCategoryVolume(tvn::sound::SoundCategory, float) override {}

private:
    int& count_;
};

// Runs the menu without the GUI manager's frames: the cases call the menu's own handlers and
// update(), and move the menu clock by hand. SetUp prepares the layout and the settings but makes
// no menu, so each case can write its settings first and then call open(), which reads them.
class ConfigMenu : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The sound player is one shared instance, so the library it had is kept here and handed
        // back in TearDown.
        previousLibrary_ = sounds().setLibrary(std::make_unique<DecideCounter>(decides_));
        common_.reset();
        product_.autosave.setDefaults();
        // Both roots are reached through a static pointer that now points at members of this
        // fixture. TearDown has to set them to null before those members are destroyed.
        gamedata::cmn::GameDataRoot::setInstance(&common_);
        gamedata::zym::GameDataRoot::setInstance(&product_);
        MenuApi::initialize();
        manager_->setRootPath("/gui", "");
        const Bytes bytes = readBytes(fixturePath("gui/config/config.gut"));
        layout_ = makeMenuWithLayerText(*manager_, files_.access, "config", std::string(bytes.begin(), bytes.end()));
    }
    void TearDown() override
    {
        // Null when a case never opened the menu or has already let it go itself, as the voice
        // test does.
        if (menu_ != nullptr) {
            // The menu is ended and lets go of the layout while the layout, the data roots and the
            // sound library are all still in place; only then is it destroyed.
            menu_->onTerm();
            menu_->releaseLayout();
        }
        menu_.reset();
        MenuApi::initialize();
        gamedata::cmn::GameDataRoot::setInstance(nullptr);
        gamedata::zym::GameDataRoot::setInstance(nullptr);
        // The counting library comes back as the discarded return value and is destroyed at the
        // end of this statement, while the int it refers to still lives.
        sounds().setLibrary(std::move(previousLibrary_));
    }

    static menu::MenuSoundPlayer& sounds() { return menu::MenuSoundPlayer::instance(); }

    // The menu made and opened over the fixture after the case set the
    // settings.
    MenuConfig& open(std::unique_ptr<MenuConfig> menu = std::make_unique<MenuConfig>())
    {
        // Assigning destroys any menu opened before, so a case that opens twice must first call
        // onTerm() and releaseLayout() on the old one.
        menu_ = std::move(menu);
        menu_->storeLayout(layout_.get());
        menu_->attachLayout(layout_.get());
        // Attaching the layout may move sliders and select buttons. Clearing the count afterwards
        // leaves only the sounds that the case itself causes.
        decides_ = 0;
        nextFrame();
        return *menu_;
    }
    // Past the player's 0.01 s repeat guard.
    static void nextFrame() { menu::advanceMenuClock(1.0f / 60.0f); }

    // These look-ups go through the menu and so work only after open(). The typed ones below use
    // the node without a null check, so the name has to exist in the fixture's layout and be of
    // that kind.
    tvn::gui::GuiNode* node(const char* name) const { return menu_->findChild(name); }
    tvn::gui::IGuiSliderComponent* slider(const char* name) const { return node(name)->asSliderFace(); }
    tvn::gui::IGuiButtonSetComponent* set(const char* name) const { return node(name)->asButtonSetFace(); }
    tvn::gui::IGuiButtonComponent* button(const char* name) const { return node(name)->asButtonFace(); }
    std::string text(const char* name) const { return node(name)->asTextFace()->getText(); }
    // A timing toggle pressed into `down`, as the reader's click leaves it.
    void clickTiming(int number, bool down)
    {
        const std::string name = "btn_svtiming" + std::to_string(number);
        tvn::gui::IGuiButtonComponent* toggle = button(name.c_str());
        // The state is set before the click is reported, because onButtonClicked is not told
        // `down`: the button is the only way the menu can learn it.
        toggle->setToggleDown(down, false);
        menu_->onButtonClicked(toggle, toggle->getActionParam(), 0, 0);
        // Moves the clock on so that the sound of a following click is not swallowed by the
        // player's repeat guard.
        nextFrame();
    }

    // Members are destroyed from the last to the first, so the menu goes before the layout, and
    // the layout before the manager and the memory files it was built with. Keep this order when
    // adding members.
    ScopedNodeFactory factory_;
    ScopedMemoryFiles files_;
    ManagerPtr manager_ = makeInitializedManager();
    MenuRef layout_;
    gamedata::cmn::GameDataRoot common_;
    gamedata::zym::GameDataRoot product_;
    std::unique_ptr<MenuConfig> menu_;
    int decides_ = 0;
    std::unique_ptr<menu::MenuSoundPlayer::Library> previousLibrary_;
};

// Checks that a slider move counts only when it changes the whole hundredth, and that the sound
// has a cooldown apart from the player's repeat guard.
TEST_F(ConfigMenu, SliderSameHundredthIgnored)
{
    common_.config.textbgalpha = 0.5f;
    MenuConfig& config = open();
    ASSERT_NE(node("slr_wincol"), nullptr);

    // 0.505 and the stored 0.5 both give the hundredth 50, so the menu leaves the setting as it
    // was, without even marking a change.
    config.onSliderChanged(slider("slr_wincol"), 0.505f);
    EXPECT_FALSE(config.changed) << "0.505 is the hundredth the setting holds";
    EXPECT_EQ(decides_, 0);
    EXPECT_EQ(common_.config.textbgalpha, 0.5f);

    const struct {
        float value;
        const char* shown;
        int sounds;
    } moves[] = {
        {0.29f, "29", 1},  // 0.29 must not read 28
        {0.405f, "40", 1}, // within 0.1 s of the last sound: silent
        {0.4f, "40", 1},   // the same hundredth again: nothing at all
    };
    // The loop advances the menu clock but never calls update(), so the menu's own 0.1 s cooldown
    // does not run down. The second move goes from 29 to 40 and is stored and shown, yet the count
    // stays at 1.
    for (const auto& move : moves) {
        SCOPED_TRACE(move.value);
        config.onSliderChanged(slider("slr_wincol"), move.value);
        EXPECT_EQ(text("txt_wincol"), move.shown);
        EXPECT_EQ(decides_, move.sounds);
        nextFrame();
    }
    EXPECT_TRUE(config.changed);
    EXPECT_FLOAT_EQ(common_.config.textbgalpha, 0.4f);
    // update() is what runs the cooldown down. 0.41 is then a new hundredth after 40, so it is
    // both taken and heard.
    config.update(0.1f);
    config.onSliderChanged(slider("slr_wincol"), 0.41f);
    EXPECT_EQ(decides_, 2) << "the cooldown has run out";
}

// Starts in preset 1 with known speeds and moves only the window opacity. That one move has to
// switch the preset to 3, the custom one, and carry the current speeds into the custom fields, so
// that the reader's text speed does not jump.
TEST_F(ConfigMenu, WindowOpacityMarksTextCustom)
{
    common_.config.basetext = 1;
    common_.config.basetextcustom = false;
    common_.config.fontspeed = 0.3f;
    common_.config.alreadyfontspeed = 0.2f;
    common_.config.textbgalpha = 0.5f;
    MenuConfig& config = open();
    EXPECT_EQ(config.settings().textPreset, 1) << "the set-up's own slider moves switch nothing";
    // The fourth button stands for the custom preset, index 3 in the set, and stays hidden until
    // that preset is in use.
    EXPECT_FALSE(node("btn_txtspd4")->isVisibleIgnoringParent());
    EXPECT_EQ(set("btnset_txtspd")->findSelectedIndex(), 1);

    config.onSliderChanged(slider("slr_wincol"), 0.7f);
    EXPECT_EQ(config.settings().textPreset, 3);
    EXPECT_EQ(common_.config.basetext, 3);
    EXPECT_TRUE(common_.config.basetextcustom);
    // 0.3 and 0.2 are the speeds set before opening; the opacity slider did not touch them, so
    // they can only have been copied.
    EXPECT_FLOAT_EQ(common_.config.customfontspeed, 0.3f);
    EXPECT_FLOAT_EQ(common_.config.customalreadyfontspeed, 0.2f);
    EXPECT_TRUE(node("btn_txtspd4")->isVisibleIgnoringParent());
    EXPECT_EQ(set("btnset_txtspd")->findSelectedIndex(), 3);
    // The switch to the custom preset also selects the fourth button, and that selection must not
    // add a second decide sound.
    EXPECT_EQ(decides_, 1) << "only the slider's own sound";

    // Going on in the custom preset copies the speeds along.
    config.onSliderChanged(slider("slr_leterspd"), 0.55f);
    // With the custom preset already chosen, a new text speed goes to the custom field as well,
    // and the label shows its hundredths: 0.55 reads 55.
    EXPECT_FLOAT_EQ(common_.config.customfontspeed, 0.55f);
    EXPECT_EQ(text("txt_leterspd"), "55");
}

TEST_F(ConfigMenu, HeadingShownWhereverTheSettingsOpen)
{
    // From the title, from the story's main menu (the story's layout without
    // the direct byte) and straight from play (the byte set).
    struct Case {
        // Only a label for the trace; `story` picks the menu class and `direct` is the byte
        // written to the story state.
        const char* from;
        bool story;
        std::uint8_t direct;
    };
    for (const Case& c : {Case{"title", false, 0}, Case{"story menu", true, 0}, Case{"play", true, 1}}) {
        SCOPED_TRACE(c.from);
        // Written before open(), so the menu finds the byte in place when it attaches. The state
        // is a shared instance, hence the reset to 0 after the loop.
        mirel::app::krkrz::StoryFrameState::instance().directConfig = c.direct;
        if (menu_ != nullptr) {
            // The cases share one layout, so a heading shown by the previous case would still be
            // visible. Hiding it first means the next open() has to show it itself.
            node("menu_title")->hide(true);
            menu_->onTerm();
            menu_->releaseLayout();
        }
        open(c.story ? std::make_unique<menu::MenuConfigH>() : std::make_unique<MenuConfig>());
        EXPECT_TRUE(node("menu_title")->isVisibleIgnoringParent());
    }
    mirel::app::krkrz::StoryFrameState::instance().directConfig = 0;
}

TEST_F(ConfigMenu, DetailPageOpensAndClosesWithoutAnimations)
{
    // The fixture's button and page have no animations: the page turns at
    // once, and the input the click took comes back.
    MenuConfig& config = open();
    EXPECT_FALSE(config.isDetailOpen());
    // Opening the page has to do four things within this one call: hide the basic page, mark the
    // detail page open, give the input back and start the text preview.
    config.onButtonClicked(button("btn_detail"), orlet::OlQID("sel_detail"), 0, 0);
    EXPECT_TRUE(config.isDetailOpen());
    EXPECT_FALSE(node("menu_basic")->isVisibleIgnoringParent());
    EXPECT_TRUE(layout_->isInputEnabled());
    EXPECT_TRUE(config.preview(0)->running);

    // Back is taken in two stages. The first press closes the detail page, stops the preview and
    // shows the basic page again; only the second asks for the menu to close.
    EXPECT_TRUE(config.onInputEnd(1, menu::MenuBase::kInputBack));
    EXPECT_FALSE(config.isDetailOpen());
    EXPECT_FALSE(config.closeRequest) << "the first back only closes the page";
    EXPECT_TRUE(node("menu_basic")->isVisibleIgnoringParent());
    EXPECT_TRUE(layout_->isInputEnabled());
    EXPECT_FALSE(config.preview(0)->running);
    EXPECT_TRUE(config.onInputEnd(1, menu::MenuBase::kInputBack));
    EXPECT_TRUE(config.closeRequest);
    EXPECT_TRUE(config.finished());
}

// Follows the link between the timing toggles and the autosave switch in both directions, and the
// way the switch remembers the timings it turned off.
TEST_F(ConfigMenu, LastTimingOffTurnsAutosaveOff)
{
    product_.autosave.enableautosaveall = true;
    // Only the scene timing is on, so turning it off leaves none.
    product_.autosave.autosave = Autosave::AUTO_SAVE_TIMING_SCENE;
    MenuConfig& config = open();
    // Reports the end of the button's animation directly, which opens the detail page without a
    // click and so without a decide sound.
    config.onEndAnimation(node("btn_detail"), orlet::OlQID("on_start"));
    ASSERT_TRUE(config.isDetailOpen());
    EXPECT_TRUE(button("btn_svtiming1")->isToggleDown());

    clickTiming(1, false);
    // The setting follows the button set's index, where 0 is on and 1 is off.
    EXPECT_EQ(config.settings().autosave, 1) << "no timing left";
    EXPECT_FALSE(product_.autosave.enableautosaveall);
    EXPECT_EQ(set("btnset_save")->findSelectedIndex(), 1);

    clickTiming(4, true);
    EXPECT_EQ(config.settings().autosave, 0) << "a timing on turns autosave on";
    EXPECT_TRUE(product_.autosave.enableautosaveall);
    // The low five bits hold the timings in force. The mask leaves out the remembered ones, which
    // are kept in higher bits of the same field.
    EXPECT_EQ(product_.autosave.autosave & 0x1F, Autosave::AUTO_SAVE_TIMING_JUMP);

    // Off and on again by the switch itself: the timings come back.
    clickTiming(6, true);
    set("btnset_save")->select(1);
    // Turning the switch off clears the live timings and moves them up by kRememberedShift. With
    // toggles 4 and 6 down, jump and exit end up in the shifted bits and the low five are zero,
    // which is why the whole field is compared here.
    EXPECT_FALSE(config.settings().timingJump);
    EXPECT_FALSE(button("btn_svtiming6")->isToggleDown());
    EXPECT_EQ(product_.autosave.autosave, (Autosave::AUTO_SAVE_TIMING_JUMP | Autosave::AUTO_SAVE_TIMING_EXIT)
                                              << Autosave::kRememberedShift);
    set("btnset_save")->select(0);
    // Turning it on brings back just the two remembered timings. Scene was turned off by hand
    // earlier, so it must not return.
    EXPECT_TRUE(config.settings().timingJump);
    EXPECT_TRUE(config.settings().timingExit);
    EXPECT_FALSE(config.settings().timingScene);
    EXPECT_TRUE(button("btn_svtiming4")->isToggleDown());
    EXPECT_EQ(product_.autosave.autosave & 0x1F, Autosave::AUTO_SAVE_TIMING_JUMP | Autosave::AUTO_SAVE_TIMING_EXIT);

    // The select and daily timings take no clicks.
    config.changed = false;
    decides_ = 0;
    // These ids come with no button at all, so the menu has to turn them down by id before it
    // looks at one.
    for (const char* id : {"sel_svtiming2", "sel_svtiming3"}) {
        config.onButtonClicked(nullptr, orlet::OlQID(id), 0, 0);
    }
    EXPECT_FALSE(config.changed);
    EXPECT_EQ(decides_, 0);
}

// Walks the question through No and then Yes. A pick is only pending at first: update() opens the
// dialog, and a later update() reads the answer and either restores the set or applies the
// language.
TEST_F(ConfigMenu, LanguageNoRestoresButtonSet)
{
    // The Yes branch changes the engine's own language, which is shared by the whole process, so
    // the case holds it in a scope object.
    const ScopedLanguage japanese(0);
    common_.config.language = 0;
    MenuConfig& config = open();
    tvn::gui::IGuiButtonSetComponent* languages = set("btnset_language");
    ASSERT_EQ(languages->findSelectedIndex(), 0);

    // Selecting the language already in use must leave nothing pending and play no sound;
    // otherwise putting the set back after No could raise the question again.
    languages->select(0);
    EXPECT_EQ(config.pendingLanguage(), -1) << "the current language asks nothing";
    EXPECT_EQ(decides_, 0);

    languages->select(2);
    EXPECT_EQ(config.pendingLanguage(), 2);
    EXPECT_FALSE(config.onInputEnd(1, menu::MenuBase::kInputBack)) << "back waits for the answer";
    // The pick alone opens nothing; the dialog appears in the update that follows it.
    config.update(1.0f / 60.0f);
    ASSERT_EQ(heldWindows().size(), 1u);
    EXPECT_EQ(heldWindows()[0]->messageKey, "string_title_back_warn");
    // Answer 1 is No and 0 is Yes, the order of the dialog's buttons. The newest id belongs to the
    // question just opened.
    MenuApi::answer(MenuApi::objectIds().back(), 1);
    config.update(1.0f / 60.0f);
    EXPECT_EQ(languages->findSelectedIndex(), 0) << "no puts the set back";
    EXPECT_EQ(config.pendingLanguage(), -1);
    // The pick is already cleared by the update before; one more brings the step back to 0, ready
    // for the next pick.
    config.update(1.0f / 60.0f);
    EXPECT_EQ(config.languageStep(), 0);
    EXPECT_FALSE(config.languageApplied);
    EXPECT_EQ(common_.config.language, 0);

    languages->select(2);
    config.update(1.0f / 60.0f);
    MenuApi::answer(MenuApi::objectIds().back(), 0);
    config.update(1.0f / 60.0f);
    EXPECT_TRUE(config.languageApplied);
    EXPECT_EQ(common_.config.language, 2);
    // The setting and the engine number languages differently: setting 2 becomes 9 in the engine,
    // so the two values must not be swapped for each other.
    EXPECT_EQ(dravel::fw::getLanguage(), 9) << "the third setting is the engine's \"ck\"";
    common_.config.language = 1;
    // The stored setting is changed behind the menu's back to 1. Loading again must still report
    // 2, because a language has been applied and waits for the host.
    config.loadSettings();
    EXPECT_EQ(config.language(), 2) << "the applied language holds until the host reloads";
}

// Runs each of the three resets through its question, the first of them also with No, and then
// checks the settings against the rows of a small table.
TEST_F(ConfigMenu, ResetAsksThenRestoresThePage)
{
    // The speed and volume rows carry their value in the fourth field and the autosave rows their
    // 1 in the third. Scene, jump and the rest have no row on purpose, to show that a missing
    // timing ends up off.
    resident::InstalledTable table("uiconst", &ResidentEpkPacks::uiconst,
                                   std::string(dravel::epk::autogen::EpkUiconst::kCanonicalHeader) +
                                       "1::cnf_nml_textspeed::0::0.45::::\n"
                                       "2::cnf_txt_autoskip::0::0::::\n"
                                       "3::cnf_nml_soundbgm::0::0.6::::\n"
                                       "4::cnf_autosave::1::0::::\n"
                                       "5::cnf_autosave_exit::1::0::::\n");
    ASSERT_TRUE(table.loaded());
    // Each starting value differs from its row, so a reset that did nothing would show: speed 1.2
    // against 0.45, BGM 0.1 against 0.6, auto skip on against 0.
    common_.config.basetext = 3;
    common_.config.fontspeed = 1.2f;
    common_.config.autotextskip = true;
    common_.config.bgmvolume = 0.1f;
    product_.autosave.autosave = 0;
    MenuConfig& config = open();
    const struct {
        const char* id;
        const char* question;
        bool yes;
    } resets[] = {
        {"sel_rst_txtspd", "string_app_reset_confirm1", false},
        {"sel_rst_txtspd", "string_app_reset_confirm1", true},
        {"sel_ret_sound", "string_app_reset_confirm2", true},
        {"sel_ret_save", "string_app_reset_confirm3", true},
    };
    for (const auto& reset : resets) {
        SCOPED_TRACE(reset.id);
        // The click only records which reset is pending. The question opens in the update below,
        // and until it is answered the menu refuses back.
        config.onButtonClicked(nullptr, orlet::OlQID(reset.id), 0, 0);
        EXPECT_FALSE(config.onInputEnd(1, menu::MenuBase::kInputBack)) << "back waits for the answer";
        config.update(1.0f / 60.0f);
        ASSERT_EQ(heldWindows().size(), 1u);
        EXPECT_EQ(heldWindows()[0]->messageKey, reset.question);
        MenuApi::answer(MenuApi::objectIds().back(), reset.yes ? 0 : 1);
        config.update(1.0f / 60.0f);
        EXPECT_EQ(config.pendingReset(), MenuConfig::kResetNone);
        EXPECT_TRUE(heldWindows().empty());
        if (!reset.yes) {
            EXPECT_FLOAT_EQ(common_.config.fontspeed, 1.2f) << "no keeps the page";
        }
        // Steps the dialogs on so that the answered one can leave before the next round opens its
        // own question.
        MenuApi::update(1.0f);
    }
    // The text reset also leaves the custom preset, 3, for preset 1.
    EXPECT_EQ(common_.config.basetext, 1);
    EXPECT_FLOAT_EQ(common_.config.fontspeed, 0.45f);
    EXPECT_FALSE(common_.config.autotextskip) << "a row of 0 turns the switch off";
    EXPECT_EQ(common_.config.basesound, 1);
    EXPECT_FLOAT_EQ(common_.config.bgmvolume, 0.6f);
    EXPECT_TRUE(product_.autosave.enableautosaveall);
    EXPECT_EQ(product_.autosave.autosave & 0x1F, Autosave::AUTO_SAVE_TIMING_EXIT) << "rows left out are off";
    EXPECT_TRUE(config.changed);
}

// Checks which voice the test button plays for a character, in which order the sound calls are
// made, and that a character not heard yet gives nothing.
TEST_F(ConfigMenu, VoiceTestPlaysTheLatestVoiceOrTheTableOne)
{
    resident::InstalledTable table("uiconst", &ResidentEpkPacks::uiconst,
                                   std::string(dravel::epk::autogen::EpkUiconst::kCanonicalHeader) +
                                       "1::cnf_character_voice_test_1::0::0::v_test_01.fcd::\n");
    ASSERT_TRUE(table.loaded());
    std::vector<std::string> calls;
    // The library writes each call as a line into the local `calls`, so it has to be removed
    // before this function returns.
    KagSound::setLibrary(KagSound::makeRecordingLibrary([&calls](const std::string& line) { calls.push_back(line); }));
    // Bit n stands for character n. Characters 1 and 2 are both switched on, but only 1 has been
    // heard, which is what separates cv_01 from cv_02 below.
    common_.system.charavoice = 1u << 1;
    common_.config.voiceonoff = 0b110;
    common_.config.charavoicelist[1] = 0.8f;
    MenuConfig& config = open();
    const auto test = [&](const char* row) {
        tvn::gui::IGuiButtonComponent* button = menu::MenuApi::findButtonNode(node(row), "btn_cv_test");
        config.onButtonClicked(button, button->getActionParam(), 0, 0);
        nextFrame();
    };

    // Has to exist before the click, since it is there to catch the message logged when no latest
    // voice is found.
    CapturingSink sink;
    test("cv_01");
    EXPECT_TRUE(sink.contains("getCharacterLatestVoice(1) not found. set default test voice"));
    EXPECT_EQ(calls, (std::vector<std::string>{"create v_test_01.fcd 5", "volume v_test_01.fcd 0.4 0",
                                               "play v_test_01.fcd 0x42"}));
    EXPECT_EQ(decides_, 1);

    calls.clear();
    // With a latest voice on record, the same button now prefers it to the table's sample.
    common_.system.setCharaLatestVoice(1, "v_kes_0003.fcd");
    test("cv_01");
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), "stop v_test_01.fcd 0") << "the playing sample stops first";
    EXPECT_NE(std::find(calls.begin(), calls.end(), "create v_kes_0003.fcd 5"), calls.end());

    calls.clear();
    decides_ = 0;
    test("cv_02");
    EXPECT_TRUE(calls.empty()) << "a voice not heard yet takes no click";
    EXPECT_EQ(decides_, 0);

    // Going, the menu releases the sample it plays.
    menu_->onTerm();
    menu_->releaseLayout();
    // Clearing the pointer here also keeps TearDown from ending the menu a second time.
    menu_.reset();
    EXPECT_EQ(calls.back(), "stop v_kes_0003.fcd 0");
    KagSound::setLibrary(nullptr);
}

// Needs a window host and a job manager, because a size change is a request: the click moves the
// index, and the text and the stored setting are checked only after the jobs have run.
TEST_F(ConfigMenu, ResolutionOnlyInWindowMode)
{
    // A window of 1920 by 1080 allows all three sizes, so the highest index is 2 and the arrows
    // can go round the full list.
    fw::platform::NullHost::Options options;
    options.framebufferWidth = 1920;
    options.framebufferHeight = 1080;
    fw::platform::NullHost host({}, options);
    fw::thread::JobManager* jobs = fw::thread::JobManager::createAndStart("mth_invoke", 0);
    // The menu finds the job manager and the host through these shared setters, so both must be in
    // place before open().
    fw::frame::setMainFrameJobManager(jobs);
    fw::frame::setMainFrameWindowHost(&host);
    // The update makes this thread the jobs' main thread, as the root
    // frame's update does before the game's.
    jobs->update();
    common_.config.resolution = 2;
    MenuConfig& config = open();
    EXPECT_EQ(config.highestResolution(), 2) << "the null host's window is its largest mode";
    // Here 1 means window mode. The host's request uses its own numbering, in which windowMode 1
    // is full screen, as the check further down shows.
    ASSERT_EQ(config.screenMode(), 1);

    const struct {
        const char* id;
        std::int32_t index;
        const char* shown;
    } steps[] = {
        {"sel_reso_r", 0, "m_cnf_reso_720"}, {"sel_reso_l", 2, "m_cnf_reso_1080"}, {"sel_reso_l", 1, "m_cnf_reso_900"}};
    // The arrows wrap at both ends: right from 2 goes to 0, left from 0 goes to 2, and left again
    // goes to 1.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.index);
        config.onButtonClicked(nullptr, orlet::OlQID(step.id), 0, 0);
        EXPECT_EQ(config.resolutionIndex(), step.index) << "the mirror moves at once";
        jobs->update();
        EXPECT_EQ(text("txt_reso"), step.shown) << "the text follows the completion";
        EXPECT_EQ(common_.config.resolution, step.index);
        const fw::frame::WindowChangeRequest& request = host.windowRequests().back();
        EXPECT_EQ(request.width, MenuConfig::resolutions()[static_cast<std::size_t>(step.index)].width);
        // A size change leaves the window's mode and position alone; the fields marked unchanged
        // say so to the host.
        EXPECT_EQ(request.windowMode, fw::frame::WindowChangeRequest::kUnchanged);
        EXPECT_EQ(request.x, fw::frame::WindowChangeRequest::kUnchanged);
        nextFrame();
    }

    // Full screen: the sizes are the monitor's.
    config.onButtonClicked(nullptr, orlet::OlQID("sel_scmode_l"), 0, 0);
    // The switch to full screen is a request too, and it leaves the width alone. Once it has
    // completed, the size is locked and its text becomes a dash.
    jobs->update();
    EXPECT_EQ(host.windowRequests().back().windowMode, 1);
    EXPECT_EQ(host.windowRequests().back().width, fw::frame::WindowChangeRequest::kUnchanged);
    EXPECT_TRUE(config.resolutionLocked());
    EXPECT_EQ(text("txt_reso"), "-");
    // The host keeps a list of the requests it got, so an equal length after the next click proves
    // that nothing was asked of it. The index stays at 1, the last size chosen in the window.
    const std::size_t requests = host.windowRequests().size();
    decides_ = 0;
    nextFrame();
    config.onButtonClicked(nullptr, orlet::OlQID("sel_reso_r"), 0, 0);
    jobs->update();
    EXPECT_EQ(host.windowRequests().size(), requests);
    EXPECT_EQ(config.resolutionIndex(), 1);
    EXPECT_EQ(decides_, 0) << "no sound either";

    // The shared pointers are cleared before the job manager is destroyed and the local host goes
    // out of scope, because the menu lives on until TearDown.
    fw::frame::setMainFrameWindowHost(nullptr);
    fw::frame::setMainFrameJobManager(nullptr);
    fw::thread::JobManager::destroyInstance(jobs);
}

} // namespace
} // namespace dravel::test::menus::config
