#pragma once
// Analytics events: each becomes a short JSON text written to the engine log
// (there is no analytics service beyond the log), and a pending request is
// answered to its callback a frame or two after it was placed.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace dravel::fw::online {

class AdManager {
public:
    // The result a request of another mode than 1 is answered with.
    static constexpr int kErrorRequestRefused = -30002;
    // Longest event name kept, in characters.
    static constexpr std::size_t kMaxEventName = 1022;

    // One event, only once initialised: logged, then its name's digits and
    // lower-case letters (upper-case letters dropped) become the event text.
    void trackEvent(std::string_view name, std::int32_t argument);
    // Logs an event text; for type "anyi" every member in key order, and
    // "** json exception" for a text that is not JSON.
    static void logEvent(const std::string& text);
    // Per frame: a pending request is accepted (mode 1, answered 1) or
    // refused (-30002), then answered to its callback.
    void update();
    // Places the request the next updates answer; replaces a pending one.
    void placeRequest(std::string name, int mode, std::function<void(int result)> callback);

    void setContentId(std::string_view id) { contentId_ = id; }
    const std::string& contentId() const { return contentId_; }
    // Set once by the logo sub-frame; the test mode outside the release
    // environment.
    bool isInitialized() const { return initialized_; }
    void setInitialized(bool on) { initialized_ = on; }
    bool isTestMode() const { return testMode_; }
    void setTestMode(bool on) { testMode_ = on; }

private:
    enum State : std::uint8_t { kIdle = 0, kAccepted = 1, kResultReady = 2 };

    State state_ = kIdle;
    bool initialized_ = false;
    bool testMode_ = false;
    int result_ = 0;
    std::string requestName_;
    int requestMode_ = 0;
    std::function<void(int result)> callback_;
    std::string contentId_;
};

} // namespace dravel::fw::online
