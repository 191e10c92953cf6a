// The configuration menu over the sample's own "config" layout, clicked as a
// mouse clicks it: the pointer comes over an option, presses and releases it
// over a few frames and moves away, all through the GUI manager's pointer
// input and frames. What the reader sees is each option's drawn opacity.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "../../../../tvngui/src/collision/CollisionNode.h"
#include "../../../tvngui/manager/GuiManagerTestSeam.h"
#include "FileBytes.h"
#include "Fixtures.h"
#include "orlet/OlDwMatrix44.h"
#include "dravel/fw/util/Language.h"
#include "game/app/frame/MainFrame.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/gamedata/zym/GameDataRoot.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/menu/MenuClock.h"
#include "game/app/menu/MenuConfig.h"
#include "game/app/menu/MenuObject.h"
#include "game/app/menu/MenuSoundPlayer.h"
#include "tvn/gui/GuiMenu.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/GuiTouchManager.h"
#include "tvn/gui/GuiTransitionManager.h"
#include "tvn/gui/IGuiButtonComponent.h"
#include "tvn/gui/IGuiButtonSetComponent.h"
#include "tvn/gui/TouchRecord.h"

namespace dravel::test::menus::configpointer {
namespace {

namespace menu = mirel::app::menu;
namespace gamedata = mirel::app::gamedata;
using tvn::gui::TouchEvent;
using tvn::gui::TouchType;

constexpr float kFrame = 1.0f / 60.0f;
// The left button, as the host reports the mouse's.
constexpr std::int32_t kMouse = 1;

// A sound library that plays nothing.
class SilentSounds final : public menu::MenuSoundPlayer::Library {
public:
    std::shared_ptr<Sound> create(const std::string&, tvn::sound::SoundCategory) override { return nullptr; }
    void setCategoryVolume(tvn::sound::SoundCategory, float) override {}
};

// The sample's settings page, open and active in the GUI manager, run one
// frame at a time as the title runs it.
class MenuConfig : public ::testing::Test {
protected:
    void SetUp() override
    {
        previousSounds_ = sounds().setLibrary(std::make_unique<SilentSounds>());
        common_.reset();
        product_.autosave.setDefaults();
        gamedata::cmn::GameDataRoot::setInstance(&common_);
        gamedata::zym::GameDataRoot::setInstance(&product_);
        menu::MenuApi::initialize();
        manager_->setRootPath("/gui", "");
        manager_->setScreenSize(1920, 1080, 0, 0);
        const Bytes bytes = readBytes(fixturePath("../../data/sample/src/gui/layers_cm/config.gut"));
        layout_ = makeMenuWithLayerText(*manager_, files_.access, "config", std::string(bytes.begin(), bytes.end()));
        tvn::gui::GuiManagerTestSeam(*manager_).adopt(layout_.get());
        layout_->setLoaded(true);
        menu_ = std::make_unique<menu::MenuConfig>();
        menu_->storeLayout(layout_.get());
        menu_->attachLayout(layout_.get());
        // Opened as the title opens it: a transition of its own.
        ASSERT_TRUE(manager_->getTransitionManager()->addOpen(orlet::OlQID("config"), 0, 0.2f));
        for (int i = 0; i < 600 && !layout_->isOpened(); ++i) {
            frame();
        }
        ASSERT_TRUE(layout_->isOpened());
        frame();
    }
    void TearDown() override
    {
        if (menu_ != nullptr) {
            menu_->onTerm();
            menu_->releaseLayout();
        }
        menu_.reset();
        menu::MenuApi::initialize();
        gamedata::cmn::GameDataRoot::setInstance(nullptr);
        gamedata::zym::GameDataRoot::setInstance(nullptr);
        sounds().setLibrary(std::move(previousSounds_));
    }

    static menu::MenuSoundPlayer& sounds() { return menu::MenuSoundPlayer::instance(); }

    void frame()
    {
        menu::advanceMenuClock(kFrame);
        menu_->update(kFrame);
        manager_->update(kFrame);
    }
    // One frame that finds these pointer events waiting.
    void frameWith(std::int32_t x, std::int32_t y, std::int32_t flags, TouchType type)
    {
        const TouchEvent event{x, y, flags, type};
        manager_->getTouchManager()->setTouch(&event, 1);
        frame();
    }
    // A mouse click on the option: the pointer comes over it (from a little
    // beside its centre), the button goes down and, some frames later, up,
    // and the pointer leaves for an empty corner of the screen.
    void clickAsMouse(const char* option)
    {
        tvn::gui::CollisionNode* hit = findNode(option)->findChildByKey(orlet::OlQID("hit"))->asCollisionNode();
        ASSERT_NE(hit, nullptr) << option;
        const auto [x, y] = hit->getHitCenter();
        frameWith(x - 10, y, 0, TouchType::Pointer);
        frameWith(x, y, 0, TouchType::Pointer);
        frame();
        frameWith(x, y, kMouse, TouchType::Began);
        frame();
        frame();
        frameWith(x, y, kMouse, TouchType::Ended);
        frame();
        frameWith(5, 5, 0, TouchType::Pointer);
        for (int i = 0; i < 10; ++i) {
            frame();
        }
    }

    tvn::gui::GuiNode* findNode(const char* name) const { return menu_->findChild(name); }
    // The opacity the option's face is drawn with.
    float drawnOpacity(const char* option) const
    {
        const orlet::dw::Matrix44* colour = findNode(option)->findChildByKey(orlet::OlQID("face"))->getColorMatrix();
        return colour != nullptr ? colour->at(3, 3) : -1.0f;
    }

    ScopedNodeFactory factory_;
    ScopedMemoryFiles files_;
    ManagerPtr manager_ = makeInitializedManager();
    MenuRef layout_;
    gamedata::cmn::GameDataRoot common_;
    gamedata::zym::GameDataRoot product_;
    std::unique_ptr<menu::MenuConfig> menu_;
    std::unique_ptr<menu::MenuSoundPlayer::Library> previousSounds_;
};

// The option just clicked is drawn as the chosen one at once, and the one
// chosen before as not chosen; the sample shows chosen at full opacity, the
// others at 0.4.
TEST_F(MenuConfig, PickedOptionShownAtOnce)
{
    const struct {
        const char* set;
        const char* picked;
        const char* before;
        int index;
    } picks[] = {
        {"btnset_txtspd", "btn_txtspd3", "btn_txtspd2", 2}, // Slow, after Normal
        {"btnset_save", "btn_save2", "btn_save1", 1},       // autosave Off, after On
        {"btnset_txtspd", "btn_txtspd1", "btn_txtspd3", 0}, // Fast, after Slow
    };
    for (const auto& pick : picks) {
        SCOPED_TRACE(pick.picked);
        ASSERT_FLOAT_EQ(drawnOpacity(pick.before), 1.0f) << "chosen before the click";
        ASSERT_FLOAT_EQ(drawnOpacity(pick.picked), 0.4f);
        clickAsMouse(pick.picked);
        ASSERT_EQ(findNode(pick.set)->asButtonSetFace()->findSelectedIndex(), pick.index) << "the click chose it";
        EXPECT_FLOAT_EQ(drawnOpacity(pick.picked), 1.0f);
        EXPECT_FLOAT_EQ(drawnOpacity(pick.before), 0.4f);
    }
    EXPECT_EQ(common_.config.basetext, 0) << "Fast applies";
}

// A language picked on the title's settings page and confirmed: the
// question is the title's "back to the title" one, and Yes hands the change
// to the host as a language applied, with the page still open and no quit
// or exit asked for: the title then saves and starts again in the new
// language. No puts the language back.
TEST_F(MenuConfig, LanguageChangeReturnsToTitle)
{
    mirel::app::frame::MainFrame game(1920, 1080);
    const std::int32_t engineLanguage = dravel::fw::getLanguage();
    for (const std::int32_t answer : {1, 0}) {
        SCOPED_TRACE(answer == 0 ? "yes" : "no");
        ASSERT_EQ(findNode("btnset_language")->asButtonSetFace()->findSelectedIndex(), 0);
        clickAsMouse("btn_lang2");
        const std::vector<std::int32_t> dialogs = menu::MenuApi::objectIds();
        ASSERT_EQ(dialogs.size(), 1u) << "the question opened";
        ASSERT_NE(menu::MenuApi::findObject(dialogs.front()), nullptr);
        EXPECT_EQ(menu::MenuApi::findObject(dialogs.front())->messageKey, "string_title_back_warn");
        EXPECT_FALSE(game.inputLocked_) << "the reader answers it";
        menu::MenuApi::answer(dialogs.front(), answer);
        // The game frame steps the dialogs, which leave once released.
        for (int i = 0; i < 5; ++i) {
            frame();
            menu::MenuApi::update(kFrame);
        }
        EXPECT_TRUE(menu::MenuApi::objectIds().empty()) << "the question released";
        EXPECT_EQ(menu_->languageStep(), 0);
        EXPECT_FALSE(menu_->finished()) << "the page is not closed for the change";
        EXPECT_FALSE(game.exitRequested_);
        EXPECT_FALSE(game.quitRequested());
        if (answer != 0) {
            EXPECT_FALSE(menu_->languageApplied);
            EXPECT_EQ(common_.config.language, 0);
            EXPECT_EQ(findNode("btnset_language")->asButtonSetFace()->findSelectedIndex(), 0) << "put back";
            continue;
        }
        EXPECT_TRUE(menu_->languageApplied);
        EXPECT_EQ(menu_->language(), 1);
        EXPECT_EQ(common_.config.language, 1);
        EXPECT_EQ(dravel::fw::getLanguage(), 1) << "the engine reads the new language";
    }
    dravel::fw::setLanguage(engineLanguage);
}

} // namespace
} // namespace dravel::test::menus::configpointer
