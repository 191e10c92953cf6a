// The root frame's web-view requests: half-channel sound around live-service
// pages, the listener relay, https-only pages and the request body's decoding.
// A recording window stands in for the browser and reports its events.
#include "TestRootFrame.h"

#include <gtest/gtest.h>

#include "../media/SoundTestSupport.h"
#include "dravel/fw/media/SoundObject.h"

#include <string>
#include <utility>
#include <vector>

#include "CapturingSink.h"
#include "TempDir.h"
#include "dravel/fw/media/SoundManager.h"
#include "tvn/gui/GuiSystem.h"
#include "../../tvngui/webview/RecordingWebViewWindow.h"

namespace dravel::fw::frame {
namespace {

using Events = std::vector<std::pair<int, std::string>>;

constexpr int kClosed = 4;
constexpr int kDocumentComplete = tvn::gui::WebViewEventHandler::kDispatchDocumentComplete;
constexpr int kPageClose = tvn::gui::WebViewEventHandler::kDispatchQuit;

bool loggedAtDebugLevel(const test::CapturingSink& log, const std::string& text)
{
    for (const test::CapturingSink::Entry& entry : log.entries()) {
        if (entry.text == text && entry.level == orlet::OlLogLevel::Debug) {
            return true;
        }
    }
    return false;
}

class WebView : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame_ = test::makeRootFrame(dir_.file("exe"), dir_.file("home"));
        gui_ = tvn::gui::GuiSystem::getInstance(1);
        tvn::sound::SoundManager::createInstance(tvn::sound::test::tone(1.0), -1);
        ASSERT_EQ(sound().doInitializeLoopback(tvn::sound::test::kRate), 1);
        startProbe();
    }
    void TearDown() override
    {
        tvn::gui::GuiSystem::destroyInstance();
        probe_.reset();
        tvn::sound::SoundManager::releaseInstance();
    }

    static tvn::sound::SoundManager& sound() { return *tvn::sound::SoundManager::getInstance(); }
    // What the browser would report about the open page.
    void report(int dispatch, const std::string& text) { windows_.events->onEvent(dispatch, text); }
    // A looping sound that only a reset of the sound library ends.
    void startProbe()
    {
        probe_ = sound().create(tvn::sound::test::tone(1.0), 1);
        ASSERT_NE(probe_, nullptr);
        probe_->play({tvn::sound::kPlayLoop, 0.0f, 0.0f, 0.0f});
        ASSERT_TRUE(probePlays());
    }
    bool probePlays()
    {
        tvn::sound::test::render(sound(), 0.05);
        return probe_->isPlaying();
    }

    WebViewListener recordInto(Events& events)
    {
        return [&events](int event, const std::string& data) { events.emplace_back(event, data); };
    }
    void openLiveServicePage(bool keepHalfChannel)
    {
        WebViewRequest request;
        request.flag1 = keepHalfChannel;
        request.flag4 = true;
        request.strings = {{"lang", "en"}};
        frame_->openWebViewRequest(request, "https://live.example/page", recordInto(liveEvents_));
    }

    // Made before the GUI system, whose web-view host takes its window then.
    tvn::gui::test::RecordedWindows windows_;
    tvn::gui::test::ScopedRecordingWindows recording_{windows_};
    test::TempDir dir_;
    test::RootFramePtr frame_;
    tvn::gui::GuiSystem* gui_ = nullptr;
    std::shared_ptr<tvn::sound::SoundObject> probe_;
    Events liveEvents_;
};

TEST_F(WebView, HalfChannelRestoredOnClose)
{
    test::CapturingSink log;
    openLiveServicePage(false);

    EXPECT_TRUE(sound().isHalfChannelMode());
    EXPECT_FALSE(probePlays()) << "opening ends every sound";
    startProbe();
    EXPECT_TRUE(loggedAtDebugLevel(log, "setHalfChannelMode(true)"));
    EXPECT_EQ(windows_.urls, std::vector<std::string>{"https://live.example/page"});
    EXPECT_EQ(windows_.headers, (tvn::gui::IWebViewWindow::Headers{{"lang", "en"}}));

    // Events before the close pass through and leave the sound alone.
    report(kDocumentComplete, "https://live.example/page");
    EXPECT_TRUE(sound().isHalfChannelMode());
    report(kPageClose, "");

    EXPECT_FALSE(sound().isHalfChannelMode());
    EXPECT_FALSE(probePlays()) << "closing ends every sound";
    EXPECT_TRUE(loggedAtDebugLevel(log, "setHalfChannelMode(false)"));
    EXPECT_EQ(liveEvents_, (Events{{0, "https://live.example/page"}, {kClosed, ""}}));
}

TEST_F(WebView, KeepHalfChannel)
{
    openLiveServicePage(true);
    EXPECT_FALSE(probePlays());
    startProbe();

    report(kPageClose, "");

    EXPECT_TRUE(sound().isHalfChannelMode());
    EXPECT_TRUE(probePlays()) << "kept: the close leaves the sound alone";
    EXPECT_EQ(liveEvents_, (Events{{kClosed, ""}}));
}

// The login page's events go straight to its own listener: the live-service
// listener is dropped. The live page closes as the login page replaces it,
// and that close, through the frame's callback, ends its half-channel mode.
TEST_F(WebView, LoginPageDropsTheLiveServiceListener)
{
    openLiveServicePage(false);
    Events loginEvents;
    frame_->openWebView("https://account.example/login", recordInto(loginEvents));

    // The window stays on the live page: only its listener changed.
    EXPECT_EQ(windows_.urls, std::vector<std::string>{"https://live.example/page"});
    EXPECT_TRUE(liveEvents_.empty()) << "dropped before the live page closed";
    EXPECT_FALSE(sound().isHalfChannelMode());
    EXPECT_FALSE(frame_->webViewListener_);

    startProbe();
    report(kPageClose, "");
    EXPECT_EQ(loginEvents, (Events{{kClosed, ""}}));
    EXPECT_TRUE(liveEvents_.empty());
    EXPECT_TRUE(probePlays()) << "the login page never touches the sound";
}

// A second live-service request while the first page is open takes the
// window over: the first page's close event ends neither the new request nor
// its sound mode.
TEST_F(WebView, SecondLiveServiceRequestKeepsItsState)
{
    openLiveServicePage(false);
    Events secondEvents;
    WebViewRequest request;
    frame_->openWebViewRequest(request, "https://live.example/other", recordInto(secondEvents));

    EXPECT_TRUE(secondEvents.empty());
    EXPECT_TRUE(sound().isHalfChannelMode());
    EXPECT_TRUE(frame_->webViewListener_);

    report(kPageClose, "");
    EXPECT_EQ(secondEvents, (Events{{kClosed, ""}}));
    EXPECT_FALSE(sound().isHalfChannelMode());
}

TEST_F(WebView, OnlyHttpsPagesOpen)
{
    for (const char* url : {"http://live.example/page", "file:///etc/passwd", "javascript:alert(1)", "https:/x", ""}) {
        SCOPED_TRACE(url);
        test::CapturingSink log;
        Events events;
        frame_->openWebViewRequest(WebViewRequest{}, url, recordInto(events));
        frame_->openWebView(url, recordInto(events));

        EXPECT_TRUE(windows_.urls.empty());
        EXPECT_FALSE(sound().isHalfChannelMode());
        EXPECT_TRUE(probePlays());
        EXPECT_FALSE(frame_->webViewListener_);
        EXPECT_TRUE(log.contains("web view refused"));
    }
    // The scheme is matched without regard to case.
    frame_->openWebView("HTTPS://account.example/", nullptr);
    EXPECT_EQ(windows_.urls, std::vector<std::string>{"HTTPS://account.example/"});
}

TEST_F(WebView, NothingWithoutAGuiSystem)
{
    tvn::gui::GuiSystem::destroyInstance();
    Events events;
    openLiveServicePage(false);

    EXPECT_FALSE(sound().isHalfChannelMode());
    EXPECT_TRUE(probePlays());
    EXPECT_FALSE(frame_->webViewListener_);
}

TEST(WebViewBody, DecodedOnlyForBase64)
{
    struct Case {
        const char* body;
        const char* encoding;
        std::string expected;
    };
    const Case cases[] = {
        {"aGVsbG8=", "BASE64", "hello"},
        {"aGVsbG8=", "AES", "aGVsbG8="},
        {"aGVsbG8=", "RSA", "aGVsbG8="},
        {"aGVsbG8=", "", "aGVsbG8="},
        {"aGVsbG8=", "base64", "aGVsbG8="},
        // Decoding stops at the first character outside the alphabet.
        {"aGVs!bG8=", "BASE64", "hel"},
        {"AAEC", "BASE64", std::string("\0\1\2", 3)},
        {"", "BASE64", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.body) + " " + c.encoding);
        EXPECT_EQ(MainFrame::decodeRequestBody(c.body, c.encoding), c.expected);
    }
}

} // namespace
} // namespace dravel::fw::frame
