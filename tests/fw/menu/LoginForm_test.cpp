// The login forms over a small layout of their fields: presets cut on a
// character boundary, the callback given the last field that holds text,
// and the pad-as-pointer setting given back however the form ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../tvngui/manager/GuiManagerTestSeam.h"
#include "Fixtures.h"
#include "RecordingMenuHost.h"
#include "dravel/fw/input/Input.h"
#include "dravel/fw/menu/MenuApi.h"
#include "dravel/fw/menu/MenuObject.h"
#include "tvn/gui/GuiMenu.h"
#include "tvn/gui/GuiNodeFaces.h"

namespace dravel::fw::menu {
namespace {

// Drives two login forms through MenuApi over layouts loaded from fixture files, with time passing
// just when a test calls update, 0.1 s a step. A test opens a form, steps until it is Open, reads
// or fills its fields, then decides or closes it and steps until no menu is left. The Input
// instance is created for each test, because the forms switch its pad-as-pointer setting and the
// tests check when it returns.
constexpr float kLoginStep = 0.1f;

class LoginForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        manager_->setRootPath(test::fixturePath("gui/login"), "");
        MenuApi::setHost(&host_);
        MenuApi::initialize();
        for (const char* name : {"kuvlogin", "tolvanlogin"}) {
            tvn::gui::GuiMenu* layout = manager_->loadMenu(std::string(name) + ".xml");
            ASSERT_NE(layout, nullptr) << name;
            MenuApi::onLoadedMenu(layout);
        }
        input_ = input::Input::createInstance();
    }
    void TearDown() override
    {
        // terminate returns 0 while it still has work, so it is called repeatedly, at most ten
        // times so that a stuck menu cannot hang the run. The host and the input go afterwards,
        // since closing forms may still need them.
        for (int i = 0; i < 10 && MenuApi::terminate() == 0; ++i) {
        }
        MenuApi::setHost(nullptr);
        input::Input::destroyInstance();
    }

    static tvn::gui::GuiMenu& shown(std::int32_t id)
    {
        // Allows at most 20 steps, 2 s of menu time, for the opening. The layout is taken from the
        // menu afterwards because a menu has to be given one before its fields can be reached.
        for (int i = 0; i < 20 && MenuApi::findMenu(id)->state != MenuObject::State::Open; ++i) {
            MenuApi::update(kLoginStep);
        }
        EXPECT_EQ(MenuApi::findMenu(id)->state, MenuObject::State::Open);
        return *MenuApi::findMenu(id)->layout;
    }
    static std::vector<std::string> fieldTexts(tvn::gui::GuiMenu& layout, const char* name)
    {
        std::vector<std::string> texts;
        // Several fields can carry one name, so each match adds an entry and the tests can compare
        // the number of fields along with their texts.
        layout.forEachInputText(orlet::OlQID(name), [&texts](tvn::gui::IGuiInputTextComponent* field) {
            texts.push_back(field->getText());
        });
        return texts;
    }
    static void untilClosed()
    {
        for (int i = 0; i < 40 && !MenuApi::isEmpty(); ++i) {
            MenuApi::update(kLoginStep);
        }
    }

    test::ScopedNodeFactory factory_;
    test::RecordingMenuHost host_;
    test::ManagerPtr manager_ = test::makeInitializedManager();
    input::Input* input_ = nullptr;
};

TEST_F(LoginForm, CallbackGetsNonEmptyField)
{
    std::vector<std::string> calls;
    input_->setMousePadMode(true);
    const std::int32_t id = MenuApi::openKuvLogin(
        "", "", false, [&calls](const std::string& a, const std::string& p) { calls.push_back(a + "|" + p); });
    tvn::gui::GuiMenu& layout = shown(id);
    EXPECT_FALSE(input_->isMousePadMode()) << "the pad is no pointer while the form is up";
    std::vector<tvn::gui::IGuiInputTextComponent*> addresses;
    layout.collectInputText(addresses, orlet::OlQID("inpt_adress"));
    ASSERT_EQ(addresses.size(), 2u);
    addresses[0]->setText("me@example.org");
    layout.forEachInputText(orlet::OlQID("inpt_pass"),
                            [](tvn::gui::IGuiInputTextComponent* field) { field->setText("secret"); });
    MenuApi::decide(id, 0);
    // One update after the decision is enough for the callback and for the pointer setting. The
    // result comes later, which is why the loop below goes on stepping before it reads 0.
    MenuApi::update(kLoginStep);
    EXPECT_EQ(calls, (std::vector<std::string>{"me@example.org|secret"}));
    EXPECT_TRUE(input_->isMousePadMode()) << "given back at the decision";
    for (int i = 0; i < 40 && MenuApi::getResult(id) < 0; ++i) {
        MenuApi::update(kLoginStep);
    }
    EXPECT_EQ(MenuApi::getResult(id), 0);
    EXPECT_EQ(calls.size(), 1u) << "the callback runs once";
    MenuApi::closeMenu(id);
    untilClosed();
}

TEST_F(LoginForm, PresetsCutOnACharacterBoundary)
{
    struct Case {
        std::string preset;
        std::string shown;
    };
    const std::string ascii200(200, 'a');
    const std::string split = std::string(126, 'b') + "\xC3\xA9"; // the é would end past 127 bytes
    // The second preset is 126 + 2 = 128 bytes. A plain cut at 127 would leave the lone lead byte
    // C3, so the whole character is dropped and 126 bytes remain.
    for (const Case& c :
         {Case{ascii200, std::string(127, 'a')}, Case{split, std::string(126, 'b')}, Case{"short", "short"}}) {
        const std::int32_t id = MenuApi::openTolvanLogin(c.preset, c.preset, nullptr);
        EXPECT_TRUE(MenuApi::findMenu(id)->showClose) << "the maker's form shows its close button";
        tvn::gui::GuiMenu& layout = shown(id);
        EXPECT_EQ(fieldTexts(layout, "inpt_adress"), (std::vector<std::string>{c.shown, c.shown}));
        EXPECT_EQ(fieldTexts(layout, "inpt_pass"), (std::vector<std::string>{c.shown}));
        MenuApi::closeMenu(id);
        // The next case opens the same kind of form, so this one has to be gone before its fields
        // are read again.
        untilClosed();
    }
}

TEST_F(LoginForm, CloseBeforeAnyButtonEndsFormInputWithoutCallback)
{
    bool called = false;
    input_->setMousePadMode(true);
    const std::int32_t id =
        MenuApi::openKuvLogin("a@b", "pw", true, [&called](const std::string&, const std::string&) { called = true; });
    shown(id);
    ASSERT_FALSE(input_->isMousePadMode());
    MenuApi::closeMenu(id);
    untilClosed();
    EXPECT_FALSE(called);
    EXPECT_TRUE(input_->isMousePadMode()) << "the pointer setting comes back on the close path too";
}

} // namespace
} // namespace dravel::fw::menu
