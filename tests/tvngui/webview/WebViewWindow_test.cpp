// The web view's WebKitGTK window against a local https server: load events
// and script results, headers on the first request only, one close event per
// opened page, https-only pages, the login token script and new windows.
// Each case runs in a process of its own (see CMakeLists.txt) on the test
// command's shared X display.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "CapturingSink.h"
#include "HttpsFixtureServer.h"
#include "TempDir.h"
#include "tvn/gui/GuiSystem.h"
#include "tvn/gui/WebViewBaseFolder.h"
#include "tvn/gui/WebViewHost.h"
#include "tvn/gui/WebViewWindow.h"

namespace tvn::gui::test {
namespace {

using Event = std::pair<int, std::string>;
using Events = std::vector<Event>;

// A whole-test safety limit, not an expected duration: runUntil returns as soon as its condition
// holds, so the limit is only used up when an awaited event fails to come.
constexpr std::chrono::seconds kWaitLimit{20};
// What a page loaded in the window would still send after the condition
// was met: long enough for a second close event to show.
constexpr std::chrono::milliseconds kSettleTime{200};

// The maker-ID login page's script (the account links' login flow).
constexpr const char* kLoginScript =
    "function f() {"
    "var elem = document.getElementById('token_login');"
    "if(elem != null) {"
    "return elem.value;"
    "}"
    "return '';"
    "}"
    "f();";

// Counts by code alone and ignores the text. The waits compare with an exact number, so a surplus
// event that arrives in the same frame skips past it (0 to 2, for example) and the wait fails at
// its limit.
int count(const Events& events, int code)
{
    return static_cast<int>(
        std::count_if(events.begin(), events.end(), [code](const Event& e) { return e.first == code; }));
}

// Keeps the original order and drops the other codes, so a test can compare a fixed sequence while
// events with no fixed place among them, such as the title's, fall where they may.
Events only(const Events& events, std::vector<int> codes)
{
    Events kept;
    for (const Event& event : events) {
        if (std::find(codes.begin(), codes.end(), event.first) != codes.end()) {
            kept.push_back(event);
        }
    }
    return kept;
}

// The windows on screen: WebKit keeps hidden top-levels of its own.
std::vector<GtkWindow*> shownWindows()
{
    std::vector<GtkWindow*> shown;
    GList* windows = gtk_window_list_toplevels();
    for (GList* item = windows; item != nullptr; item = item->next) {
        if (gtk_widget_get_visible(GTK_WIDGET(item->data)) != FALSE) {
            shown.push_back(GTK_WINDOW(item->data));
        }
    }
    // The list cells belong to the caller but the windows do not: only the cells are freed, and
    // the returned pointers are borrowed and valid only until their window is destroyed.
    g_list_free(windows);
    return shown;
}

// Holds the server, the data folder and the event log for one case. The fixture has the same name
// as the class under test and hides it in here, which is why the factory below spells out
// tvn::gui::WebViewWindow.
class WebViewWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failure here skips the test body, but TearDown still runs.
        ASSERT_TRUE(server_.started());
        setWebViewBaseFolder(dataDir_.path().string());
        // Copied into both lambdas by value, because the host keeps the factory after this
        // function has returned and its locals are gone.
        const std::string certificate = server_.certificateFile();
        // The test, never the player, trusts its own certificate.
        WebViewHost::setWindowFactory([certificate](WebViewEventHandler& events) {
            return std::make_unique<tvn::gui::WebViewWindow>(events, [certificate](WebKitWebContext* context) {
                GTlsCertificate* trusted = g_tls_certificate_new_from_file(certificate.c_str(), nullptr);
                ASSERT_NE(trusted, nullptr);
                // The exception covers this one certificate and this one host, the address the
                // fixture server's pages are opened under. Any other certificate still fails as it
                // would in the player.
                webkit_web_context_allow_tls_certificate_for_host(context, trusted, "127.0.0.1");
                g_object_unref(trusted);
            });
        });
        system_ = GuiSystem::getInstance(0);
        system_->setFontWorkerCount(0);
    }
    void TearDown() override
    {
        // The system goes first, while events_ and server_ still exist, so a callback that fires
        // during its shutdown still has a log to write to. The factory and the base folder are
        // settings outside the fixture and have to be reset by hand.
        GuiSystem::destroyInstance();
        WebViewHost::setWindowFactory({});
        setWebViewBaseFolder("");
    }

    // Every event of the opened page lands in events_, in order of arrival. The callback holds
    // `this`, so the page must not outlive the fixture.
    void open(const std::string& path, const WebViewHost::Headers& headers = {})
    {
        system_->openWebView(
            server_.url(path), [this](int event, const std::string& text) { events_.emplace_back(event, text); }, false,
            false, false, {}, {}, 0, headers);
    }
    // For tests that react to events themselves: they reach only the given callback, and events_
    // stays empty.
    void openWith(const std::string& url, IGuiSystem::WebViewCallback callback)
    {
        system_->openWebView(url, std::move(callback), false, false, false, {}, {}, 0, {});
    }

    // Frames of the game until `done`; false after the wait limit.
    bool runUntil(const std::function<bool()>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + kWaitLimit;
        // The condition is tested before the first frame and before the deadline, so one that
        // already holds costs no frame, and one met by the last frame still counts as met.
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            system_->update(0.016f);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }
    void settle()
    {
        const auto end = std::chrono::steady_clock::now() + kSettleTime;
        // The result can be ignored: the 200 ms end long before the 20 s limit.
        runUntil([end] { return std::chrono::steady_clock::now() > end; });
    }
    bool heard(int code, const std::string& text)
    {
        return std::find(events_.begin(), events_.end(), Event{code, text}) != events_.end();
    }
    bool hasWindow() const { return WebViewHost::getInstance()->hasWindow(); }

    HttpsFixtureServer server_;
    dravel::test::TempDir dataDir_;
    GuiSystem* system_ = nullptr;
    Events events_;
};

TEST_F(WebViewWindow, LoadEventsInOrder)
{
    const std::string url = server_.url("/title.html");
    open("/title.html");
    ASSERT_TRUE(runUntil([&] { return count(events_, 5) == 1; })) << "no context-menu script result";
    // Code 2 is left out here because the title may be reported at any point of the load; it is
    // checked on its own below.
    EXPECT_EQ(only(events_, {0, 1, 5}), (Events{{1, url}, {0, url}, {5, ""}}));
    EXPECT_TRUE(heard(2, "Hello T"));

    system_->runWebViewScript("document.title");
    ASSERT_TRUE(runUntil([&] { return count(events_, 5) == 2; }));
    EXPECT_EQ(events_.back(), (Event{5, "Hello T"}));
    // The parentheses make this an object expression rather than an empty block. A result that is
    // no string arrives as empty text, but it still arrives, so a waiting caller is answered.
    system_->runWebViewScript("({})");
    ASSERT_TRUE(runUntil([&] { return count(events_, 5) == 3; }));
    EXPECT_EQ(events_.back(), (Event{5, ""}));

    // The browser's data stays below the base folder, for this user only.
    struct stat folder {};
    ASSERT_EQ(::stat((dataDir_.path() / "webview").c_str(), &folder), 0);
    // The mask strips the file type bits from st_mode and leaves the permissions: 0700 gives the
    // owner everything and group and others nothing.
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
}

TEST_F(WebViewWindow, HeadersOnFirstRequestOnly)
{
    // Given as B, then A, so that the order check below can tell key order from the order of
    // writing.
    open("/headers.html", {{"B", "2"}, {"A", "1"}});
    ASSERT_TRUE(runUntil([&] { return count(events_, 0) == 1; }));
    system_->runWebViewScript("document.getElementById('next').click()");
    // Waits for this address and not for a count, since the first page has already sent a code 0.
    ASSERT_TRUE(runUntil([&] { return heard(0, server_.url("/title.html")); }));

    const std::vector<HttpsFixtureServer::Request> requests = server_.requests();
    const auto first =
        std::find_if(requests.begin(), requests.end(), [](const auto& r) { return r.path == "/headers.html"; });
    const auto next =
        std::find_if(requests.begin(), requests.end(), [](const auto& r) { return r.path == "/title.html"; });
    // Both must be found before they are dereferenced below; these asserts stop the test
    // otherwise.
    ASSERT_NE(first, requests.end());
    ASSERT_NE(next, requests.end());
    const auto a = std::find(first->headers.begin(), first->headers.end(), "A: 1");
    const auto b = std::find(first->headers.begin(), first->headers.end(), "B: 2");
    ASSERT_NE(a, first->headers.end());
    ASSERT_NE(b, first->headers.end());
    EXPECT_LT(a, b) << "in key order";
    for (const std::string& header : next->headers) {
        EXPECT_NE(header, "A: 1");
        EXPECT_NE(header, "B: 2");
    }
}

TEST_F(WebViewWindow, OneCloseEventPerOpen)
{
    // One way for a page to end. An empty `close` means the page closes itself and the test only
    // waits.
    struct Ending {
        const char* name;
        const char* page;
        std::function<void(GuiSystem&)> close;
    };
    const Ending endings[] = {
        {"the page's window.close()", "/close.html", {}},
        {"the window's close button", "/title.html",
         [](GuiSystem&) {
             const std::vector<GtkWindow*> shown = shownWindows();
             // An assert in a lambda leaves only the lambda. The loop then goes on to its wait for
             // the close event, which fails in turn.
             ASSERT_EQ(shown.size(), 1u);
             gtk_window_close(shown.front());
         }},
        {"the caller's close", "/title.html", [](GuiSystem& system) { system.closeWebView(); }},
    };
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.name);
        // The counts below are per opening, so the events of the previous ending must go.
        events_.clear();
        open(ending.page);
        ASSERT_TRUE(runUntil([&] { return count(events_, 0) == 1; }));
        if (ending.close) {
            ending.close(*system_);
        }
        ASSERT_TRUE(runUntil([&] { return count(events_, 4) == 1; }));
        // The wait above ends at the first close event. A second one could only show in later
        // frames, so some are run before the count is checked again.
        settle();
        EXPECT_EQ(count(events_, 4), 1);
        EXPECT_FALSE(hasWindow());
        EXPECT_TRUE(shownWindows().empty());
    }
    // And the window opens again.
    events_.clear();
    open("/title.html");
    EXPECT_TRUE(runUntil([&] { return count(events_, 0) == 1; }));
}

TEST_F(WebViewWindow, RefusesNonHttps)
{
    const std::string plain = "http://127.0.0.1:" + server_.url("").substr(std::string("https://127.0.0.1:").size());
    for (const std::string& url :
         {plain + "/title.html", std::string("file:///etc/passwd"), std::string("data:text/html,<p>x</p>"),
          std::string("javascript:alert(1)"), std::string("about:blank")}) {
        SCOPED_TRACE(url);
        Events events;
        openWith(url, [&events](int event, const std::string& text) { events.emplace_back(event, text); });
        // No frame has run since the open, so the refusal has to report its close event from
        // within the call itself.
        EXPECT_EQ(events, (Events{{4, ""}}));
        EXPECT_FALSE(hasWindow());
    }
    EXPECT_EQ(server_.connections(), 0);

    // Inside the window, the page cannot leave https either.
    open("/title.html");
    ASSERT_TRUE(runUntil([&] { return count(events_, 0) == 1; }));
    system_->runWebViewScript("location.href = '" + plain + "/frame.html'");
    // The allowed page serves as an end mark. A refused navigation sends nothing to wait for, but
    // once /open.html has loaded, a start of the http page would already be among the events
    // counted below.
    system_->runWebViewScript("setTimeout(function() { location.href = '/open.html'; }, 100)");
    ASSERT_TRUE(runUntil([&] { return heard(0, server_.url("/open.html")); }));
    EXPECT_EQ(count(events_, 1), 2) << "only the two https pages started";
    EXPECT_EQ(server_.requests().size(), 2u);
}

TEST_F(WebViewWindow, LoginTokenScript)
{
    std::string token;
    bool finished = false;
    openWith(server_.url("/token.html"), [&](int event, const std::string& text) {
        if (event == 0) {
            system_->runWebViewScript(kLoginScript);
        } else if (event == 5 && !text.empty()) {
            // Empty results are passed over: the window's own context-menu script also answers
            // with code 5 and empty text, as LoadEventsInOrder shows, and must not be taken for
            // the token.
            token = text;
            finished = true;
            system_->closeWebView();
        } else if (event == 4) {
            // A page that closes early also ends the wait, so the test fails on the token and not
            // on the time limit.
            finished = true;
        }
    });
    // `finished` is set before closeWebView is called, so the window's end is awaited separately.
    ASSERT_TRUE(runUntil([&] { return finished && !hasWindow(); }));
    EXPECT_EQ(token, "T");
}

TEST_F(WebViewWindow, NewWindowGivesUrl)
{
    open("/open.html");
    ASSERT_TRUE(runUntil([&] { return count(events_, 0) == 1; }));
    system_->runWebViewScript("openIt()");
    ASSERT_TRUE(runUntil([&] { return count(events_, 3) == 1; }));
    // Leaves time for a second window or a request for the popup's address to appear, since both
    // checks below are for something that must not happen.
    settle();
    EXPECT_TRUE(heard(3, server_.url("/title.html?popup")));
    EXPECT_EQ(shownWindows().size(), 1u) << "no second window";
    for (const HttpsFixtureServer::Request& request : server_.requests()) {
        EXPECT_EQ(request.path, "/open.html");
    }
}

TEST_F(WebViewWindow, FrameNavigationReported)
{
    open("/frame.html");
    // Waits for both codes because the test relies on no order between the page's end of load and
    // the frame's report.
    ASSERT_TRUE(runUntil([&] { return count(events_, 0) == 1 && count(events_, 6) == 1; }));
    EXPECT_TRUE(heard(6, ""));
    EXPECT_EQ(count(events_, 1), 1) << "a frame's page is no navigation of the window";
}

// Run without a display (see CMakeLists.txt): GTK cannot start, and the open
// ends at once with its close event.
TEST_F(WebViewWindow, NoDisplayEndsTheOpen)
{
    dravel::test::CapturingSink log;
    open("/title.html");
    // Checked without running a frame: the close event comes during the open call.
    EXPECT_EQ(events_, (Events{{4, ""}}));
    EXPECT_FALSE(hasWindow());
    EXPECT_TRUE(log.contains("WebView2: Can not create WebView2 window."));
    // With no window, a script request and a frame must both pass without adding an event, not
    // even an empty script result.
    system_->runWebViewScript("document.title");
    system_->update(0.016f);
    EXPECT_EQ(events_.size(), 1u);
    EXPECT_EQ(server_.connections(), 0);
}

} // namespace
} // namespace tvn::gui::test
