// The web-view host without a browser: what may open, one event 4 for every
// opened page whatever ends it, the window's reports turned into listener
// events, and the folder the browser keeps its data in.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "CapturingSink.h"
#include "RecordingWebViewWindow.h"
#include "tvn/gui/WebViewBaseFolder.h"
#include "tvn/gui/WebViewHost.h"
#include "../../../tvngui/src/system/WebViewInput.h"

namespace tvn::gui::test {
namespace {

using Events = std::vector<std::pair<int, std::string>>;
using Handler = WebViewEventHandler;

constexpr const char* kPage = "https://account.example/id/login?mode_token=1";

WebViewHost::Listener recordInto(Events& events)
{
    return [&events](int event, const std::string& text) { events.emplace_back(event, text); };
}

TEST(WebViewHost, OneCloseEventPerOpenWhateverEndsIt)
{
    struct Case {
        const char* name;
        const char* url;
        bool failCreate;
        std::function<void(WebViewHost&, RecordedWindows&)> end;
    };
    const Case cases[] = {
        {"the caller's close, twice", kPage, false,
         [](WebViewHost& host, RecordedWindows&) {
             host.close();
             host.close();
         }},
        {"the page's close, then the caller's", kPage, false,
         [](WebViewHost& host, RecordedWindows& record) {
             record.events->onEvent(Handler::kDispatchQuit, "");
             record.events->onEvent(Handler::kDispatchDocumentComplete, kPage);
             host.close();
         }},
        {"a window that cannot start", kPage, true, {}},
        {"a page that is not https", "http://account.example/", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Listeners' records outlive the host, whose end closes the page.
        Events events;
        Events next;
        RecordedWindows record;
        ScopedRecordingWindows windows(record);
        WebViewHost host;
        record.failCreate = c.failCreate;
        host.open(c.url, recordInto(events), {});
        if (c.end) {
            c.end(host, record);
        }
        EXPECT_EQ(events, (Events{{4, ""}}));
        EXPECT_FALSE(host.hasWindow());

        // The next page opens as if nothing had happened.
        record.failCreate = false;
        host.open(kPage, recordInto(next), {});
        EXPECT_TRUE(host.hasWindow());
        EXPECT_TRUE(next.empty());
    }
}

TEST(WebViewHost, WithoutAWindowEveryOpenEndsAtOnce)
{
    dravel::test::CapturingSink log;
    Events events;
    WebViewHost host;
    host.open(kPage, recordInto(events), {});
    host.executeScript("f();");
    host.close();
    EXPECT_EQ(events, (Events{{4, ""}}));
    EXPECT_TRUE(log.contains("WebView2: Can not create WebView2 window."));
}

// The runtime the check looks for is WebKitGTK: a window from the installed
// factory is what tells it is there.
TEST(WebViewHost, RuntimeCheckNamesWebKitGtk)
{
    for (const bool withWindow : {false, true}) {
        SCOPED_TRACE(withWindow ? "a window" : "no window");
        dravel::test::CapturingSink log;
        RecordedWindows record;
        std::optional<ScopedRecordingWindows> windows;
        if (withWindow) {
            windows.emplace(record);
        }
        WebViewHost host;
        EXPECT_TRUE(log.contains("WebKitGTK runtime check..."));
        EXPECT_EQ(log.contains("WebKitGTK runtime installed."), withWindow);
        EXPECT_FALSE(log.contains("WebView2 runtime"));
    }
}

TEST(WebViewHost, APageStillOpenHearsItsCloseWhenTheHostGoes)
{
    Events events;
    RecordedWindows record;
    ScopedRecordingWindows windows(record);
    auto host = std::make_unique<WebViewHost>();
    host->open(kPage, recordInto(events), {});
    host.reset();
    EXPECT_EQ(events, (Events{{4, ""}}));
    EXPECT_EQ(record.destroyed, 1);
}

TEST(WebViewHost, WindowReportsBecomeListenerEvents)
{
    Events events;
    RecordedWindows record;
    ScopedRecordingWindows windows(record);
    WebViewHost host;
    host.open(kPage, recordInto(events), {});
    Handler& handler = *record.events;
    handler.onEvent(Handler::kDispatchBeforeNavigate, kPage);
    handler.onEvent(Handler::kDispatchTitleChange, "Login");
    handler.onEvent(Handler::kDispatchFrameNavigate, "ignored");
    handler.onEvent(Handler::kDispatchNewWindow, "https://help.example/");
    handler.onEvent(Handler::kDispatchDocumentComplete, kPage);
    handler.onEvent(253, "not a report of this window");
    handler.onScriptResult("\"T\"");
    handler.onScriptResult("");

    EXPECT_EQ(events,
              (Events{{1, kPage}, {2, "Login"}, {6, ""}, {3, "https://help.example/"}, {0, kPage}, {5, "T"}, {5, ""}}));
    // Every completed page loses its context menu.
    EXPECT_EQ(record.scripts, std::vector<std::string>{Handler::kContextMenuScript});

    // Once closed, late reports reach nobody.
    host.close();
    handler.onEvent(Handler::kDispatchTitleChange, "late");
    handler.onScriptResult("\"late\"");
    EXPECT_EQ(events.back(), (std::pair<int, std::string>{4, ""}));
    host.executeScript("f();");
    EXPECT_EQ(record.scripts.size(), 1u) << "no window, no script";
}

// A second open while the window is up keeps the window on its page and hands
// it to the new listener; the first caller's page has ended for it.
TEST(WebViewHost, OpenWhileOpenOnlyChangesTheListener)
{
    Events first;
    Events second;
    RecordedWindows record;
    ScopedRecordingWindows windows(record);
    WebViewHost host;
    host.open(kPage, recordInto(first), {{"B", "2"}, {"A", "1"}, {"Bad Name", "x"}, {"X-Split", "a\r\nInjected: 1"}});
    EXPECT_EQ(record.headers, (IWebViewWindow::Headers{{"A", "1"}, {"B", "2"}})) << "invalid headers are dropped";

    host.open("https://other.example/", recordInto(second), {{"C", "3"}});
    EXPECT_EQ(record.urls, std::vector<std::string>{kPage});
    EXPECT_EQ(record.headers, (IWebViewWindow::Headers{{"A", "1"}, {"B", "2"}}));
    EXPECT_EQ(first, (Events{{4, ""}}));

    record.events->onEvent(Handler::kDispatchTitleChange, "Login");
    host.close();
    EXPECT_EQ(first, (Events{{4, ""}}));
    EXPECT_EQ(second, (Events{{2, "Login"}, {4, ""}}));
}

// A listener may open the next page from its close event.
TEST(WebViewHost, ReopenFromTheCloseEvent)
{
    Events second;
    Events first;
    RecordedWindows record;
    ScopedRecordingWindows windows(record);
    WebViewHost host;
    host.open(kPage,
              [&](int event, const std::string& text) {
                  first.emplace_back(event, text);
                  if (event == 4) {
                      host.open("https://next.example/", recordInto(second), {});
                  }
              },
              {});
    record.events->onEvent(Handler::kDispatchQuit, "");
    EXPECT_EQ(first, (Events{{4, ""}}));
    EXPECT_TRUE(host.hasWindow());
    EXPECT_EQ(record.urls.back(), "https://next.example/");
    host.close();
    EXPECT_EQ(second, (Events{{4, ""}}));
}

// Urls and headers may carry tokens.
TEST(WebViewHost, NeverLogsUrlsOrHeaders)
{
    dravel::test::CapturingSink log;
    Events events;
    RecordedWindows record;
    ScopedRecordingWindows windows(record);
    WebViewHost host;
    host.open("http://account.example/?token=s3cret", recordInto(events), {});
    host.open("https://account.example/?token=s3cret", recordInto(events),
              {{"Authorization", "Bearer s3cret"}, {"X-Bad", "s3cret\n"}});
    record.events->onEvent(Handler::kDispatchBeforeNavigate, "https://account.example/?token=s3cret");
    host.close();
    EXPECT_FALSE(log.contains("s3cret"));
    EXPECT_EQ(events.size(), 3u);
}

TEST(WebViewUrl, HttpsOnlyTable)
{
    struct Case {
        const char* url;
        bool allowed;
    };
    const Case cases[] = {
        {"https://account.example/id/login?mode_token=1", true},
        {"HTTPS://account.example/", true},
        {"https://account.example", true},
        {"https://127.0.0.1:8443/page#top", true},
        {"https://[::1]:8443/", true},
        {"https://xn--r8jz45g.example/", true},
        {"https://account.example:/", true},
        {"http://account.example/", false},
        {"file:///etc/passwd", false},
        {"data:text/html,<p>x</p>", false},
        {"javascript:alert(1)", false},
        {"about:blank", false},
        {"ftp://account.example/", false},
        {"https:/account.example/", false},
        {"https://", false},
        {"https:///path", false},
        {"https://user:pass@account.example/", false},
        {"https://@account.example/", false},
        {"https://account.example\\@evil.example/", false},
        {"https://account.example/a b", false},
        {"https://account.example/\n", false},
        {" https://account.example/", false},
        {"https://account.example:99999/", false},
        {"https://account.example:80a/", false},
        {"https://[::1/", false},
        {"https://[zz]/", false},
        {"https://acc<ount.example/", false},
        {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isAllowedWebViewUrl(c.url), c.allowed) << c.url;
    }
}

TEST(WebViewHeaders, ValidityTable)
{
    struct Case {
        const char* name;
        const char* value;
        bool valid;
    };
    const Case cases[] = {
        {"Authorization", "Bearer abc.def", true},
        {"X-Lang", "", true},
        {"Accept", "text/html;\tq=0.9", true},
        {"X-Name", "\xe6\x97\xa5\xe6\x9c\xac", true},
        {"", "v", false},
        {"Bad Name", "v", false},
        {"Bad:Name", "v", false},
        {"X-Split", "a\r\nInjected: 1", false},
        {"X-Split", "a\nb", false},
        {"X-Del", "a\x7f", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isValidWebViewHeader(c.name, c.value), c.valid) << c.name << ": " << c.value;
    }
    EXPECT_FALSE(isValidWebViewHeader("X-Nul", std::string_view("a\0b", 3)));
}

TEST(WebViewResult, NormaliseTable)
{
    struct Case {
        const char* json;
        const char* text;
    };
    const Case cases[] = {
        {"\"T\"", "T"},
        {"\"Hello \\\"T\\\"\\n\"", "Hello \\\"T\\\"\\n"},
        {"\"\"", ""},
        {"\"", "\""},
        {"{}", ""},
        {"", ""},
        {"42", "42"},
        {"null", "null"},
        {"{\"a\":1}", "{\"a\":1}"},
        {"[\"a\"]", "[\"a\"]"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Handler::normaliseScriptResult(c.json), c.text) << c.json;
    }
}

TEST(WebViewBaseFolder, KeptWholeOrRefused)
{
    setWebViewBaseFolder("/home/player/.local/share/mirel/");
    EXPECT_EQ(webViewBaseFolder(), "/home/player/.local/share/mirel/");

    // 511 characters, two bytes each, are kept; one more is refused, not cut.
    std::string longest = "/";
    for (int i = 0; i < 510; ++i) {
        longest += "\xc3\xa9";
    }
    setWebViewBaseFolder(longest);
    EXPECT_EQ(webViewBaseFolder(), longest);
    {
        dravel::test::CapturingSink log;
        setWebViewBaseFolder(longest + "x");
        setWebViewBaseFolder("/bad\xff/");
        setWebViewBaseFolder(std::string_view("/nul\0/", 6));
        EXPECT_EQ(webViewBaseFolder(), longest);
        EXPECT_EQ(log.texts().size(), 3u);
    }
    setWebViewBaseFolder("");
    EXPECT_EQ(webViewBaseFolder(), "");
}

} // namespace
} // namespace tvn::gui::test
