// The text input dialog over the game's window: transient for it and centred
// on it when the game's window has the focus.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "InputDialogTestSupport.h"
#include "dravel/fw/platform/GlDriverStart.h"
#include "../../../tvngui/src/platform/GuiInputDialog.h"

namespace dravel::test {
namespace {

using tvn::gui::GuiInputDialog;
namespace dlg = input_dialog;

// X, Y, WIDTH and HEIGHT of an X window, as xdotool reports them.
std::map<std::string, int> geometryOf(const std::string& window)
{
    std::map<std::string, int> out;
    std::istringstream lines(dlg::commandOutput("xdotool getwindowgeometry --shell " + window));
    std::string line;
    while (std::getline(lines, line)) {
        const auto equals = line.find('=');
        if (equals != std::string::npos) {
            out[line.substr(0, equals)] = std::atoi(line.c_str() + equals + 1);
        }
    }
    return out;
}

TEST(InputDialogParent, KeptOverTheFocusedGameWindow)
{
    if (!dlg::hasDisplay()) {
        GTEST_SKIP() << "the dialog needs an X display; the test command starts Xvfb";
    }
    ASSERT_TRUE(dlg::hasXdotool()) << "xdotool is missing; run scripts/setup";
    ASSERT_EQ(std::system("command -v xprop >/dev/null"), 0) << "xprop is missing; run scripts/setup";
    dlg::leaveOutAccessibilityBus();
    dlg::DisplayKeyboardLock lock;
    ASSERT_TRUE(lock.held()) << "the display's keyboard stayed taken by other tests";

    // The game's window, as the player makes it.
    std::optional<dravel::fw::platform::GlDriverStart> driverStart(std::in_place);
    ASSERT_TRUE(glfwInit());
    const std::string title = dlg::uniqueCaption("game");
    glfwWindowHint(GLFW_VISIBLE, GLFW_TRUE);
    GLFWwindow* game = glfwCreateWindow(640, 480, title.c_str(), nullptr, nullptr);
    driverStart.reset();
    ASSERT_NE(game, nullptr);
    glfwSetWindowPos(game, 100, 50);
    const std::string gameWindow = dlg::waitForWindow(title, []() { glfwPollEvents(); });
    ASSERT_FALSE(gameWindow.empty());
    ASSERT_EQ(std::system(("xdotool windowfocus --sync " + gameWindow).c_str()), 0);

    GuiInputDialog dialog;
    const std::string caption = dlg::uniqueCaption("over-game");
    bool answered = false;
    ASSERT_TRUE(dialog.open(
        "", caption, 10, 0, [&answered](std::int32_t, const std::string&) { answered = true; }, 0));
    auto pump = [&dialog]() {
        glfwPollEvents();
        dialog.isOpen();
    };
    ASSERT_EQ(dlg::waitForFocus(caption, pump), "");
    const std::string dialogWindow = dlg::waitForWindow(caption, pump);

    // WM_TRANSIENT_FOR names the game's window (in hex).
    const std::string transient = dlg::commandOutput("xprop -id " + dialogWindow + " WM_TRANSIENT_FOR");
    const auto hex = transient.find("0x");
    ASSERT_NE(hex, std::string::npos) << transient;
    EXPECT_EQ(std::strtoul(transient.c_str() + hex, nullptr, 16), std::strtoul(gameWindow.c_str(), nullptr, 10))
        << transient;

    // Centred on the game's window.
    auto gameBox = geometryOf(gameWindow);
    auto dialogBox = geometryOf(dialogWindow);
    EXPECT_NEAR(dialogBox["X"] + dialogBox["WIDTH"] / 2, gameBox["X"] + gameBox["WIDTH"] / 2, 1);
    EXPECT_NEAR(dialogBox["Y"] + dialogBox["HEIGHT"] / 2, gameBox["Y"] + gameBox["HEIGHT"] / 2, 1);

    // Clicking the game's window again does not leave the dialog behind.
    ASSERT_EQ(std::system(("xdotool windowfocus " + gameWindow).c_str()), 0);
    ASSERT_EQ(dlg::waitForFocus(caption, pump), "");

    ASSERT_TRUE(dlg::pressKey(caption, pump, "Escape"));
    EXPECT_TRUE(dlg::pumpUntil(pump, [&dialog]() { return !dialog.isOpen(); }));
    EXPECT_TRUE(answered);
    glfwDestroyWindow(game);
    glfwTerminate();
}

} // namespace
} // namespace dravel::test
