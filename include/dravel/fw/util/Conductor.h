#pragma once
// The engine's server discovery: asks the discovery server a question by name
// through a responder context, over UDP first and TCP when UDP fails, and
// gives back its text answer. Answers (and failures) are kept for one second
// per question; the transport that answered last is where the next query
// starts and is handed on to the server-client session. Main thread only.
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>

namespace responder {
class Context;
class ResponderCommon;
} // namespace responder

namespace dravel::fw::util {

class Conductor {
public:
    // The steady clock in nanoseconds.
    using Clock = std::function<std::int64_t()>;
    static constexpr std::int64_t kNoTime = std::numeric_limits<std::int64_t>::min();
    static constexpr std::int64_t kCacheNs = 1'000'000'000;

    explicit Conductor(Clock clock = {});
    Conductor(const Conductor&) = delete;
    Conductor& operator=(const Conductor&) = delete;
    ~Conductor();

    // Takes "conductor_server" of the engine section (the build's default
    // host, none, when it is missing or empty), has `client` configure a new
    // context and starts over.
    void setup(responder::ResponderCommon& client);
    // Resumable: called once a frame with the same question until it answers
    // non-zero. 1 with `answer` set, or a negative code; `answer` is written
    // only with the final result.
    int query(const char* name, std::string& answer, bool forceTcp);
    // Deletes the context (its worker is joined); later queries make no
    // exchange and end with 0 and an empty answer until the next setup.
    void release();
    // Character 8 becomes a line feed, 7 a blank.
    static void unescapeNoticeText(std::string& text);

    const std::string& server() const { return server_; }
    // How many contexts are alive in the process.
    static std::size_t liveContexts();

private:
    enum Step : std::int8_t { kIdle = 0, kUdp = 1, kTcp = 2, kFinish = 6 };

    int start(const std::string& name, std::string& answer, bool forceTcp);
    void exchangeUdp();
    void exchangeTcp();
    // Switches the context to TCP or back, closing its socket when it changes.
    void useTransport(bool tcp);
    int finish(std::string& answer);
    std::int64_t now() const;

    Clock clock_;
    std::int32_t status_ = 0;
    std::unique_ptr<responder::Context> responderctx_;
    std::uint8_t tcpmode_ = 0;
    std::int8_t step_ = kIdle;
    std::int8_t loggedstep_ = -1;
    std::string queryname_;
    std::string answer_;
    std::string cachedname_;
    std::string cachedanswer_;
    std::string server_;
    std::int64_t cachedtime_ = kNoTime;
    std::int32_t cachedresult_ = 0;
    bool stopped_ = false;
};

} // namespace dravel::fw::util
