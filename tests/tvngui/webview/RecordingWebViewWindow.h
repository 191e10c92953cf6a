#pragma once
// A web-view window that shows nothing: it records what it is asked to open
// and run, and lets a test report what a browser would through the event
// handler it was made with. Installed as the host's window for one scope.
#include <memory>
#include <string>
#include <vector>

#include "tvn/gui/IWebViewWindow.h"
#include "tvn/gui/WebViewEventHandler.h"
#include "tvn/gui/WebViewHost.h"

namespace tvn::gui::test {

struct RecordedWindows {
    std::vector<std::string> urls;
    IWebViewWindow::Headers headers;
    std::vector<std::string> scripts;
    int destroyed = 0;
    int pumps = 0;
    // The next creates fail, as when no display can be opened.
    bool failCreate = false;
    // The handler of the window made last.
    WebViewEventHandler* events = nullptr;
};

class RecordingWebViewWindow final : public IWebViewWindow {
public:
    explicit RecordingWebViewWindow(RecordedWindows& record) : record_(record) {}

    bool create(const std::string& url, const Headers& headers) override
    {
        if (record_.failCreate) {
            return false;
        }
        record_.urls.push_back(url);
        record_.headers = headers;
        open_ = true;
        return true;
    }
    bool exists() const override { return open_; }
    void destroy() override
    {
        if (open_) {
            open_ = false;
            ++record_.destroyed;
        }
    }
    void executeScript(const std::string& script) override { record_.scripts.push_back(script); }
    void pumpEvents() override { ++record_.pumps; }

private:
    RecordedWindows& record_;
    bool open_ = false;
};

// Hosts made while it exists get recording windows.
class ScopedRecordingWindows {
public:
    explicit ScopedRecordingWindows(RecordedWindows& record)
    {
        WebViewHost::setWindowFactory([&record](WebViewEventHandler& events) {
            record.events = &events;
            return std::make_unique<RecordingWebViewWindow>(record);
        });
    }
    ~ScopedRecordingWindows() { WebViewHost::setWindowFactory({}); }
    ScopedRecordingWindows(const ScopedRecordingWindows&) = delete;
    ScopedRecordingWindows& operator=(const ScopedRecordingWindows&) = delete;
};

} // namespace tvn::gui::test
