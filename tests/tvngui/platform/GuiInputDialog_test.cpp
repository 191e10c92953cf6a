// The text input dialog on the test display: typing, the two keys, the
// length limit, the password field, one dialog at a time, and the opens that
// fail before any window exists.
#include "../../../tvngui/src/platform/GuiInputDialog.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "CapturingSink.h"
#include "InputDialogTestSupport.h"

namespace dravel::test {
namespace {

using tvn::gui::GuiInputDialog;
namespace dlg = input_dialog;

using Result = std::pair<std::int32_t, std::string>;
using Results = std::vector<Result>;

GuiInputDialog::ResultCallback recordInto(Results& results)
{
    return [&results](std::int32_t code, const std::string& text) { results.emplace_back(code, text); };
}

class InputDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!dlg::hasDisplay()) {
            GTEST_SKIP() << "the dialog needs an X display; the test command starts Xvfb";
        }
        ASSERT_TRUE(dlg::hasXdotool()) << "xdotool is missing; run scripts/setup";
        dlg::leaveOutAccessibilityBus();
        lock_.emplace();
        ASSERT_TRUE(lock_->held()) << "the display's keyboard stayed taken by other tests";
    }

    // Opens `dialog` under a caption of its own and waits until its window
    // shows and has the keyboard focus.
    void openFocused(GuiInputDialog& dialog, Results& results, const std::string& text = "",
                     std::int32_t maxLength = 100, std::int32_t flags = 0)
    {
        caption_ = dlg::uniqueCaption("test");
        pump_ = [&dialog]() { dialog.isOpen(); };
        ASSERT_TRUE(dialog.open(text, caption_, maxLength, 0, recordInto(results), flags));
        ASSERT_TRUE(dialog.isOpen());
        ASSERT_EQ(dlg::waitForFocus(caption_, pump_), "");
    }

    // Into the dialog the last openFocused opened.
    bool typeText(const std::string& text) { return dlg::typeText(caption_, pump_, text); }
    bool pressKey(const std::string& keys) { return dlg::pressKey(caption_, pump_, keys); }

    static void waitClosed(GuiInputDialog& dialog)
    {
        ASSERT_TRUE(dlg::pumpUntil([]() {}, [&dialog]() { return !dialog.isOpen(); })) << "the dialog stayed open";
    }

    std::optional<dlg::DisplayKeyboardLock> lock_;
    std::string caption_;
    std::function<void()> pump_;
};

TEST_F(InputDialog, ReturnConfirms)
{
    GuiInputDialog dialog;
    Results results;
    openFocused(dialog, results);
    ASSERT_TRUE(typeText("hello"));
    ASSERT_TRUE(pressKey("Return"));
    waitClosed(dialog);
    EXPECT_EQ(results, (Results{{1, "hello"}}));

    // Escape cancels, and the typed text is dropped.
    results.clear();
    openFocused(dialog, results, "kept");
    ASSERT_TRUE(typeText("x"));
    ASSERT_TRUE(pressKey("Escape"));
    waitClosed(dialog);
    EXPECT_EQ(results, (Results{{0, ""}}));
}

TEST_F(InputDialog, MaxLength)
{
    GuiInputDialog dialog;
    Results results;
    openFocused(dialog, results, "", 8);
    ASSERT_TRUE(typeText("abcdefghij"));
    ASSERT_TRUE(pressKey("Return"));
    waitClosed(dialog);
    EXPECT_EQ(results, (Results{{1, "abcdefgh"}}));
}

// The initial text is selected, so typing replaces it; an empty confirm is
// still a confirm.
TEST_F(InputDialog, InitialTextIsSelected)
{
    GuiInputDialog dialog;
    Results results;
    openFocused(dialog, results, "old text");
    ASSERT_TRUE(typeText("new"));
    ASSERT_TRUE(pressKey("Return"));
    waitClosed(dialog);
    openFocused(dialog, results, "old text");
    ASSERT_TRUE(pressKey("BackSpace"));
    ASSERT_TRUE(pressKey("Return"));
    waitClosed(dialog);
    EXPECT_EQ(results, (Results{{1, "new"}, {1, ""}}));
}

TEST_F(InputDialog, PasswordFieldReturnsTheRealText)
{
    GuiInputDialog dialog;
    Results results;
    openFocused(dialog, results, "", 100, GuiInputDialog::kPasswordFlag);
    ASSERT_TRUE(typeText("s3cret"));
    ASSERT_TRUE(pressKey("Return"));
    waitClosed(dialog);
    EXPECT_EQ(results, (Results{{1, "s3cret"}}));
}

TEST_F(InputDialog, OneDialogAtATime)
{
    GuiInputDialog first;
    Results firstResults;
    openFocused(first, firstResults);

    Results secondResults;
    GuiInputDialog second;
    EXPECT_FALSE(second.open("", "second", 10, 0, recordInto(secondResults), 0));
    EXPECT_FALSE(second.isOpen());
    // The same dialog again: refused too, and the open window keeps its
    // own callback.
    EXPECT_FALSE(first.open("", "again", 10, 0, recordInto(secondResults), 0));
    EXPECT_EQ(secondResults, (Results{{0, ""}, {0, ""}}));
    EXPECT_TRUE(first.isOpen());
    EXPECT_TRUE(firstResults.empty());

    ASSERT_TRUE(pressKey("Escape"));
    waitClosed(first);
    EXPECT_EQ(firstResults, (Results{{0, ""}}));
    EXPECT_EQ(secondResults.size(), 2u);

    // Once it has closed another one opens.
    Results thirdResults;
    openFocused(second, thirdResults);
}

TEST_F(InputDialog, DeletingAnOpenDialogClosesItWithoutAResult)
{
    Results results;
    {
        GuiInputDialog dialog;
        openFocused(dialog, results);
    }
    EXPECT_TRUE(results.empty());
    GuiInputDialog next;
    openFocused(next, results);
}

// Text the entry cannot hold fails the open before a window is made, with or
// without a display.
TEST(InputDialogOpen, InvalidUtf8Fails)
{
    const struct {
        std::string text;
        std::string caption;
    } cases[] = {
        {"\xff", "caption"},
        {"text", "\xc3"},
        {"\xed\xa0\x80", "caption"}, // an encoded surrogate
        {"\xc0\xaf", "caption"},     // overlong
        {std::string("a\0b", 3), "caption"},
    };
    for (const auto& c : cases) {
        CapturingSink log;
        GuiInputDialog dialog;
        Results results;
        EXPECT_FALSE(dialog.open(c.text, c.caption, 10, 0, recordInto(results), 0));
        EXPECT_FALSE(dialog.isOpen());
        EXPECT_EQ(results, (Results{{0, ""}}));
        EXPECT_TRUE(log.contains("not valid UTF-8"));
    }
}

// GTK starts on the first open; without a display that open fails and the
// process goes on.
void openWithoutDisplayAndExit()
{
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    GuiInputDialog dialog;
    Results results;
    const bool opened = dialog.open("text", "caption", 10, 0, recordInto(results), 0);
    const bool failedCleanly = !opened && !dialog.isOpen() && results == Results{{0, ""}};
    // Leaves without the leak check: GTK keeps what its start-up allocated
    // for the life of the process.
    _exit(failedCleanly ? 0 : 1);
}

// In a fresh process, where GTK has not started yet.
TEST(InputDialogOpen, FailsWithoutADisplay)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(openWithoutDisplayAndExit(), ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace dravel::test
