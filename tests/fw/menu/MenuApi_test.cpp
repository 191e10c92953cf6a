// The engine dialogs' stand-in as engine conversations use it: messages,
// menus by id, decisions given by the player's side, closing.
#include "dravel/fw/menu/MenuApi.h"

#include <gtest/gtest.h>

namespace dravel::fw::menu {
namespace {

class Menus : public ::testing::Test {
protected:
    void SetUp() override { MenuApi::reset(); }
    void TearDown() override { MenuApi::reset(); }
};

TEST_F(Menus, ScriptedAnswersGoToTheDialogsThatAsk)
{
    MenuApi::scriptAnswers({2, 0});
    MenuObject* select = MenuApi::createMenuObject(MenuApi::kSelectMenu);
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(MenuApi::getResult(select->id), -1) << "created, not yet shown";
    ASSERT_TRUE(MenuApi::openMenu(select));
    const std::int32_t information = MenuApi::openInformation(orlet::OlQID("msg_wait"));
    const std::int32_t ok = MenuApi::openOk(orlet::OlQID("msg_done"));
    const std::int32_t error = MenuApi::openOkError(-13003, -13003);

    EXPECT_EQ(MenuApi::getResult(select->id), 2);
    EXPECT_EQ(MenuApi::getResult(information), -1) << "an information dialog has no buttons";
    EXPECT_EQ(MenuApi::getResult(ok), 0);
    EXPECT_EQ(MenuApi::getResult(error), -1) << "the answers ran out";
    MenuApi::decide(error, 0);
    EXPECT_EQ(MenuApi::getResult(error), 0);

    MenuApi::close(ok);
    EXPECT_EQ(MenuApi::getResult(ok), -1) << "closed";
    EXPECT_EQ(MenuApi::findMenu(ok), nullptr);
    EXPECT_EQ(MenuApi::openMenus().size(), 3u);
    EXPECT_NE(select->id, information);
    EXPECT_EQ(MenuApi::getResult(12345), -1);
}

TEST_F(Menus, MessagesAndMenuKinds)
{
    EXPECT_STREQ(MenuApi::findMessage("msg_clucn_dsk").c_str(), "");
    MenuApi::addMessage("msg_clucn_dsk");
    EXPECT_STREQ(MenuApi::findMessage("msg_clucn_dsk").c_str(), "msg_clucn_dsk");

    EXPECT_EQ(MenuApi::createMenuObject(3), nullptr) << "only the select menu exists";
    EXPECT_FALSE(MenuApi::openMenu(nullptr));
    EXPECT_TRUE(MenuApi::openMenus().empty());
}

} // namespace
} // namespace dravel::fw::menu
