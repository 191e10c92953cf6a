#pragma once
// One discovery transport: a worker thread that seals each queued question,
// sends it to a port of the configured range over UDP or TCP and queues the
// opened answer (or an error answer), and the main thread's resumable query
// over the two queues. From construction (the worker starts) to destruction
// (the worker is stopped and joined).
#include <memory>
#include <string>

#include "responder/Responder.h"

namespace responder {

class Context {
public:
    // Error codes of an exchange as the query returns them; a valid answer's
    // negative status passes through as well.
    static constexpr int kErrorNoAnswer = -12003;
    static constexpr int kErrorHostNotFound = -12004;
    static constexpr int kErrorNoSocket = -12005;
    static constexpr int kErrorFrameTooLarge = -12011;
    static constexpr int kErrorSendFailed = -12012;
    static constexpr int kErrorBadAnswer = -12016;
    // Attempts of one query (the first and three retries).
    static constexpr int kAttempts = 4;

    explicit Context(const Configuration& configuration);
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;
    virtual ~Context();

    // Called once a frame with the same question: 0 while pending, 1 with the
    // answer's text in `result` (at most 1205 characters), or the last
    // attempt's error after four failed attempts.
    int query(const char* question, std::string& result);

    // The transport of the next exchange; the conductor changes it only
    // between queries.
    bool tcp() const;
    void setTcp(bool tcp);
    // Closes the socket before the next exchange.
    void requestReconnect();

    // Multiplies the 600 ms answer wait and the 101 ms retry pause of every
    // context (1 in the player; tests shrink it).
    static void setWaitScale(double scale);

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace responder
