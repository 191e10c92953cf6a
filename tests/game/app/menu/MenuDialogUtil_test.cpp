// Dialog sequences over the game menu module's windows: the poll order, the
// answer given once, ids never reused and the unknown-id log line.
#include "game/app/menu/MenuDialogUtil.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CapturingSink.h"
#include "MenuWindowsProbe.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/menu/MenuObject.h"

namespace dravel::test::menudialog {
namespace {

namespace menu = mirel::app::menu;
using menu::MenuApi;
using menu::MenuDialogUtil;

// A fresh registry and no windows for one case, left as found.
struct FreshDialogs {
    // Resets both halves of a dialog: the windows in MenuApi and the instance that holds the
    // sequences. The id counter is not reset, so a case cannot expect particular id values.
    FreshDialogs()
    {
        MenuApi::initialize();
        MenuDialogUtil::setInstance(std::make_unique<MenuDialogUtil>());
    }
    // Leaves no instance behind, so each case that adds a dialog needs its own FreshDialogs.
    ~FreshDialogs()
    {
        MenuDialogUtil::setInstance(nullptr);
        MenuApi::initialize();
    }
    // The destructor resets shared state, so a copy going out of scope would wipe the dialogs of a
    // case still running.
    FreshDialogs(const FreshDialogs&) = delete;
    FreshDialogs& operator=(const FreshDialogs&) = delete;
};

// The id of the newest window object with the key; 0 when none.
std::int32_t windowWith(const std::string& key)
{
    std::int32_t id = 0;
    // Runs on after a match so that a later window replaces an earlier one; this yields the newest
    // only while heldWindows lists them in the order they were opened.
    for (const menu::MenuObject* object : dravel::test::heldWindows()) {
        if (object->messageKey == key) {
            id = object->id();
        }
    }
    return id;
}

// Each poll advances the sequence by one stage: the first runs the open callback, the second opens
// the window, later ones wait, the first after an answer returns the result, and those after it
// return kFinished.
TEST(MenuDialogUtil, YesNoSequenceOnce)
{
    const FreshDialogs fresh;
    struct Case {
        const char* name;
        // The poll function is part of the case, so one body covers the three kinds of dialog.
        std::int32_t (*update)(std::int32_t);
        // The raw value given to the window, where 0 accepts and 1 declines; expected is what the
        // poll makes of it.
        std::int32_t windowAnswer;
        std::int32_t expected;
    };
    const std::vector<Case> cases = {
        {"yes/no, yes", &MenuDialogUtil::updateYesNo, 0, MenuDialogUtil::kYes},
        {"yes/no, no", &MenuDialogUtil::updateYesNo, 1, MenuDialogUtil::kNo},
        {"quick load, no", &MenuDialogUtil::updateQuickLoad, 1, MenuDialogUtil::kNo},
        {"ok", &MenuDialogUtil::updateOk, 0, MenuDialogUtil::kYes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int opened = 0;
        int closed = 0;
        std::vector<bool> results;
        const std::int32_t id = MenuDialogUtil::add(
            "string_exit_warn", [&] { ++opened; }, [&](bool yes) { results.push_back(yes); }, [&] { ++closed; });

        EXPECT_EQ(c.update(id), MenuDialogUtil::kRunning) << "the open callback";
        EXPECT_EQ(opened, 1);
        EXPECT_EQ(windowWith("string_exit_warn"), 0) << "the window opens on the next poll";
        EXPECT_EQ(c.update(id), MenuDialogUtil::kRunning);
        const std::int32_t window = windowWith("string_exit_warn");
        ASSERT_NE(window, 0);
        EXPECT_EQ(c.update(id), MenuDialogUtil::kRunning) << "no answer yet";

        MenuApi::answer(window, c.windowAnswer);
        EXPECT_EQ(c.update(id), c.expected);
        EXPECT_EQ(results, std::vector<bool>{c.windowAnswer == 0});
        // The window can still be found here because closing is only requested; removing it takes
        // later calls of MenuApi::update.
        EXPECT_TRUE(MenuApi::findObject(window)->closeRequested()) << "the window was asked to close";
        EXPECT_EQ(c.update(id), MenuDialogUtil::kFinished);
        EXPECT_EQ(c.update(id), MenuDialogUtil::kFinished);
        EXPECT_EQ(results.size(), 1u) << "the answer comes once";
        EXPECT_EQ(opened, 1);
        EXPECT_EQ(closed, 0) << "the close callable is only kept";
        // The callables hold references to this pass's locals, so the sequence is removed before
        // those go out of scope.
        MenuDialogUtil::remove(id);
    }
}

TEST(MenuDialogUtil, OkNeverAnswersNoAndSequenceWithoutCallbacksAnswers)
{
    const FreshDialogs fresh;
    // All three callables may be null. The first poll is still spent on the open stage, so the
    // window again appears on the second.
    const std::int32_t ok = MenuDialogUtil::add("string_sys_saveslot_full", nullptr, nullptr, nullptr);
    EXPECT_EQ(MenuDialogUtil::updateOk(ok), MenuDialogUtil::kRunning);
    EXPECT_EQ(MenuDialogUtil::updateOk(ok), MenuDialogUtil::kRunning);
    const std::int32_t window = windowWith("string_sys_saveslot_full");
    ASSERT_NE(window, 0);
    MenuApi::answer(window, 1);
    EXPECT_EQ(MenuDialogUtil::updateOk(ok), MenuDialogUtil::kRunning) << "only 0 answers an OK dialog";
    EXPECT_EQ(MenuDialogUtil::updateOk(ok), MenuDialogUtil::kRunning);
    const std::int32_t accepted = MenuDialogUtil::add("string_msg_newdata", nullptr, nullptr, nullptr);
    // Two polls, as above, bring the window up; only then is there something to answer.
    MenuDialogUtil::updateOk(accepted);
    MenuDialogUtil::updateOk(accepted);
    MenuApi::answer(windowWith("string_msg_newdata"), 0);
    EXPECT_EQ(MenuDialogUtil::updateOk(accepted), MenuDialogUtil::kYes);

    // A window gone from the list before it answered leaves the sequence
    // waiting.
    const std::int32_t gone = MenuDialogUtil::add("string_back_title_warn", nullptr, nullptr, nullptr);
    MenuDialogUtil::updateYesNo(gone);
    MenuDialogUtil::updateYesNo(gone);
    const std::int32_t closed = windowWith("string_back_title_warn");
    MenuApi::requestClose(closed);
    // The window is gone after these two updates, which the assertion below confirms before the
    // sequence is polled again.
    MenuApi::update(0.0f);
    MenuApi::update(0.0f);
    ASSERT_EQ(MenuApi::findObject(closed), nullptr);
    // Differs from the jump question of MenuControl, which takes a vanished dialog as a no. Here a
    // caller polling for a result has to end the wait itself.
    EXPECT_EQ(MenuDialogUtil::updateYesNo(gone), MenuDialogUtil::kRunning);
}

TEST(MenuDialogUtil, IdsNeverReusedAndUnknownIdsLogged)
{
    const FreshDialogs fresh;
    const std::int32_t first = MenuDialogUtil::add("a", nullptr, nullptr, nullptr);
    MenuDialogUtil::remove(first);
    const std::int32_t second = MenuDialogUtil::add("b", nullptr, nullptr, nullptr);
    // Compared with the first id rather than a fixed number, because the counter carries on from
    // whatever cases ran before.
    EXPECT_EQ(second, first + 1);
    MenuDialogUtil::remove(second + 7); // unknown: nothing changes

    // A new instance drops the sequences, not the counter.
    MenuDialogUtil::setInstance(std::make_unique<MenuDialogUtil>());
    CapturingSink sink;
    EXPECT_EQ(MenuDialogUtil::updateYesNo(second), MenuDialogUtil::kUnknown);
    // Checked in two pieces, so whatever the log line prints between the colon and the bracket may
    // change freely.
    EXPECT_TRUE(sink.contains("[MenuDialogUtil:"));
    EXPECT_TRUE(sink.contains("]dialog not init yet!"));
    // Neither the removal of an unknown id nor the failed poll used up an id.
    EXPECT_EQ(MenuDialogUtil::add("c", nullptr, nullptr, nullptr), second + 1);

    MenuDialogUtil::setInstance(nullptr);
    // Without this the message captured earlier would satisfy the last check.
    sink.clear();
    // This id belonged to the sequence just added, and it became unknown when the instance holding
    // it went away.
    EXPECT_EQ(MenuDialogUtil::updateOk(second + 1), MenuDialogUtil::kUnknown) << "no instance at all";
    EXPECT_TRUE(sink.contains("dialog not init yet!"));
}

} // namespace
} // namespace dravel::test::menudialog
