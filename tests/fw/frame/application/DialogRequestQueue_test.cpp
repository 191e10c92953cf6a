// The application sub-frame's dialog queue: one dialog at a time, only once
// every system menu has closed, each answer reported by the request's type,
// requests without a dialog dropped uncalled, and the end reporting the open
// dialog and dropping the rest.
#include "fw/frame/application/DialogRequestQueue.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "SystemMessageRows.h"
#include "dravel/fw/menu/MenuApi.h"
#include "dravel/fw/menu/MenuHost.h"

namespace dravel::fw::frame::application {
namespace {

using menu::MenuApi;

// What the callbacks of the requests heard, in order.
struct Heard {
    // All requests made by one Heard write here, so the order across different requests can be
    // checked too.
    std::vector<std::string> lines;

    // The callbacks keep a pointer to this Heard, so no dialog may still be open when it goes:
    // destroy() reports an open dialog, and a Heard declared after its QueueScope dies before that
    // happens.
    std::unique_ptr<DialogRequest> request(std::int32_t type, std::int32_t flags, const std::string& name)
    {
        auto request = std::make_unique<DialogRequest>();
        request->type = type;
        request->flags = flags;
        request->key = orlet::OlQID("msg_ask");
        request->text = name;
        // Differs from the empty text the tests expect back, so a result that echoed the default
        // input would be noticed.
        request->defaultInput = "typed";
        request->errorCode = 3;
        request->number = 42;
        request->onOpened = [this, name](std::int32_t opened) {
            lines.push_back(name + " opened " + std::to_string(opened));
        };
        request->onResult = [this, name](std::int32_t code) { lines.push_back(name + " " + std::to_string(code)); };
        // Both result callbacks are set on every request. The quoted text tells them apart: `r 2`
        // came through onResult, `r 2 ""` through onInput.
        request->onInput = [this, name](const DialogInputResult& result) {
            lines.push_back(name + " " + std::to_string(result.code) + " \"" + result.text + "\"");
        };
        return request;
    }
};

// The engine's menus started afresh and the queue made, both gone after.
class QueueScope {
public:
    QueueScope()
    {
        // The menus are reset before the queue exists, so nothing left open by an earlier test can
        // hold back its first dialog.
        test::resetSystemMenus({"msg_ask"});
        DialogRequestQueue::create();
    }
    ~QueueScope()
    {
        // The queue goes first, while the menus it may have a dialog in still exist; starting the
        // menus afresh then clears what is still closing.
        DialogRequestQueue::destroy();
        MenuApi::initialize();
    }
    DialogRequestQueue& queue() { return *DialogRequestQueue::instance(); }
    // The id of the queue's own dialog, or 0 when it has none open.
    std::int32_t openMenu() { return static_cast<std::int32_t>(queue().openMenu()); }
    // Steps the menus until every one has closed; false when one stays.
    static bool closeAllMenus()
    {
        // A menu told to close stays in the list for some steps. The bound of 100 turns a menu
        // that never closes into a false result instead of an endless loop.
        for (int i = 0; i < 100 && !MenuApi::isEmpty(); ++i) MenuApi::update(1.0f);
        return MenuApi::isEmpty();
    }
};

// Menu host that reports itself headless. It is installed for exactly its own lifetime, so it has
// to be declared before the QueueScope whose menus use it.
class HeadlessMenus final : public menu::MenuHost {
public:
    HeadlessMenus() { MenuApi::setHost(this); }
    ~HeadlessMenus() override { MenuApi::setHost(nullptr); }
    bool isHeadless() const override { return true; }
    view::Service* viewService() override { return nullptr; }
    tvn::gui::GuiManager* systemGuiManager() override { return nullptr; }
    void lockDialogInput() override {}
    void unlockDialogInput() override {}
    void setSwallowInput(bool) override {}
};

TEST(DialogQueue, OneAtATimeAfterMenusClose)
{
    QueueScope scope;
    Heard heard;
    const std::int32_t other = MenuApi::openOkText("not the queue's", false);
    // Queued from another thread, as any thread may.
    std::thread([&] {
        // Both requests come from one thread, and join() waits for them before the first update,
        // so their order is fixed although another thread queues them.
        scope.queue().append(heard.request(DialogRequest::kOkCancel, DialogRequest::kByText, "first"));
        scope.queue().append(heard.request(DialogRequest::kOkCancel, DialogRequest::kByText, "second"));
    }).join();
    scope.queue().update();
    EXPECT_EQ(scope.openMenu(), 0) << "another system menu is open";
    MenuApi::closeMenu(other);
    ASSERT_TRUE(QueueScope::closeAllMenus());

    scope.queue().update();
    const std::int32_t first = scope.openMenu();
    ASSERT_NE(first, 0);
    // The second request is waiting at this point; an update must neither open it nor replace the
    // dialog on screen.
    scope.queue().update();
    EXPECT_EQ(scope.openMenu(), first) << "one dialog at a time";
    MenuApi::decide(first, 0);
    // Reports the decided button and lets go of the dialog at once. The menu itself is still
    // closing, which is why the next update opens nothing.
    scope.queue().finishCurrent();
    EXPECT_EQ(scope.openMenu(), 0);
    scope.queue().update();
    EXPECT_EQ(scope.openMenu(), 0) << "the answered dialog is still closing";
    ASSERT_TRUE(QueueScope::closeAllMenus());
    scope.queue().update();
    const std::int32_t second = scope.openMenu();
    ASSERT_NE(second, 0);
    MenuApi::decide(second, 1);
    scope.queue().finishCurrent();
    // Button 0 is reported as 1 and button 1 as 2, and the first request is answered before the
    // second opens.
    EXPECT_EQ(heard.lines, (std::vector<std::string>{"first opened 2", "first 1", "second opened 2", "second 2"}));
}

TEST(DialogQueue, AnswersByTypeAndFlags)
{
    // One request and what its callbacks should hear; an empty `heard` means the request is
    // dropped.
    struct Case {
        std::int32_t type;
        std::int32_t flags;
        std::int32_t button; // -1: left undecided
        std::vector<std::string> heard;
    };
    using R = DialogRequest;
    // Type and flags together decide whether a dialog opens: kRetry by error code opens one,
    // kRetry by key does not. The reported code depends on the type as well. Both retry types give
    // 5, one with button 0 and the other with button 1, while an undecided kInformation gives 0
    // and an undecided kInput gives 2.
    const Case cases[] = {
        {R::kInformation, R::kByKey, -1, {"r opened 1", "r 0"}},
        {R::kInformation, R::kByText, -1, {"r opened 1", "r 0"}},
        {R::kOkCancel, R::kByKey, 0, {"r opened 2", "r 1"}},
        {R::kOkCancel, R::kByText | R::kByErrorCode, 1, {"r opened 2", "r 2"}},
        {R::kOk, R::kByText, 0, {"r opened 5", "r 1"}},
        {R::kOk, R::kByKey, 0, {"r opened 5", "r 1"}},
        {R::kRetry2, R::kByErrorCode, 0, {"r opened 6", "r 5"}},
        {R::kRetry, R::kByErrorCode, 1, {"r opened 7", "r 5"}},
        {R::kErrorOk, R::kByErrorCode, 0, {"r opened 8", "r 1"}},
        {R::kInput, R::kByText, 1, {"r opened 9", "r 2 \"\""}},
        {R::kInput, R::kByKey, -1, {"r opened 9", "r 2 \"\""}},
        // No dialog for these: dropped without a callback.
        {4, R::kByKey, 0, {}},
        {3, R::kByText, 0, {}},
        {R::kRetry, R::kByKey, 0, {}},
        {R::kOkCancel, R::kByErrorCode, 0, {}},
        {R::kOk, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "type " << c.type << ", flags " << c.flags);
        // Each case gets its own menus and queue, since the dialog of the case before would still
        // be closing and would block this one.
        QueueScope scope;
        Heard heard;
        scope.queue().append(heard.request(c.type, c.flags, "r"));
        scope.queue().update();
        // Dropped requests leave openMenu() at 0, and there is then no menu to decide on.
        if (scope.openMenu() != 0 && c.button >= 0) MenuApi::decide(scope.openMenu(), c.button);
        // Also called with the dialog undecided and with no dialog at all; in the latter case
        // nothing may be reported.
        scope.queue().finishCurrent();
        EXPECT_EQ(heard.lines, c.heard);
        EXPECT_EQ(scope.openMenu(), 0);
    }
}

TEST(DialogQueue, HeadlessAnswersFirstButton)
{
    // Declared first so that it is destroyed last, after the scope has taken down the queue and
    // restarted the menus.
    HeadlessMenus headless;
    QueueScope scope;
    Heard heard;
    scope.queue().append(heard.request(DialogRequest::kOkCancel, DialogRequest::kByKey, "ask"));
    scope.queue().append(heard.request(DialogRequest::kInput, DialogRequest::kByText, "input"));
    // One round for each request. No test code decides anything here, and the menus must be empty
    // before the second round or the input dialog would not open.
    for (int i = 0; i < 2; ++i) {
        scope.queue().update();
        scope.queue().finishCurrent();
        ASSERT_TRUE(QueueScope::closeAllMenus());
    }
    // Both dialogs report 1, the code of button 0, and the input result is empty, not the default
    // text.
    EXPECT_EQ(heard.lines, (std::vector<std::string>{"ask opened 2", "ask 1", "input opened 9", "input 1 \"\""}));
}

TEST(DialogQueue, DestroyReportsOpenDialogAndDropsPending)
{
    // Set up by hand, without a QueueScope, because destroy() is itself under test and its effects
    // are checked before the menus restart.
    test::resetSystemMenus({"msg_ask"});
    DialogRequestQueue::create();
    DialogRequestQueue& queue = *DialogRequestQueue::instance();
    Heard heard;
    queue.append(heard.request(DialogRequest::kOkCancel, DialogRequest::kByKey, "open"));
    // Never opened, so neither its opened nor its result callback may add a line to what was
    // heard.
    queue.append(heard.request(DialogRequest::kOk, DialogRequest::kByKey, "pending"));
    queue.update();
    const auto menu = static_cast<std::int32_t>(queue.openMenu());
    ASSERT_NE(menu, 0);
    DialogRequestQueue::destroy();
    EXPECT_EQ(DialogRequestQueue::instance(), nullptr);
    EXPECT_EQ(heard.lines, (std::vector<std::string>{"open opened 2", "open 2"})) << "undecided counts as cancel";
    EXPECT_TRUE(MenuApi::openMenus().empty()) << "the dialog was asked to close";
    // Does what the QueueScope destructor does elsewhere, leaving fresh menus for the next test.
    MenuApi::initialize();
}

} // namespace
} // namespace dravel::fw::frame::application
