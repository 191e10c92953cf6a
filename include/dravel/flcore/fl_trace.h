#pragma once
// The runtime's trace stream: text flushed to it becomes debug-level engine
// log lines (LogOutput::printLongText). Its silent twin discards everything.
// The runtime root creates both with its instance and destroys both with it.
//
// Runtime code writes through TraceLine or traceLine, which hold one writer
// lock from the first character of a line to its flush: the URL loader's
// worker threads trace beside the main thread, and two writers formatting
// into one put area would tear and lose lines.
#include <cstddef>
#include <mutex>
#include <ostream>
#include <streambuf>
#include <string>

namespace dravel::fl {

class __TraceOstream : public std::ostream {
public:
    class StreamBuff : public std::streambuf {
    public:
        static constexpr std::size_t kCapacity = 1008;

        StreamBuff();
        ~StreamBuff() override;
        StreamBuff(const StreamBuff&) = delete;
        StreamBuff& operator=(const StreamBuff&) = delete;

    protected:
        // Empties the buffer into the log; 0.
        int sync() override;
        // The 1007 bytes are full: empties them as sync does, then keeps `c`.
        int_type overflow(int_type c) override;

    private:
        // Under the lock: the text up to the put position, the put area
        // reset. The log call follows outside it.
        std::string takeText();

        std::mutex lock_;
        const std::size_t capacity_ = kCapacity;
        // The put area covers all but the last byte, kept for the zero.
        char* buffer_;
    };

    __TraceOstream();

private:
    StreamBuff buff_;
};

class __FakeTraceOstream : public std::ostream {
public:
    // Overrides nothing: it has no buffer, every write fails.
    class StreamBuff : public std::streambuf {};

    __FakeTraceOstream();

private:
    StreamBuff buff_;
};

// Builds both streams, replacing streams made before.
void createTraceStreams();
// Destroys both; text still buffered is dropped (writers flush every line).
void destroyTraceStreams();
// The silent stream, or null when none exists.
std::ostream* fakeTraceStream();

// One line of trace output: holds the writer lock while it lives and ends
// the line with a newline and a flush. Without a trace stream the line goes
// nowhere.
class TraceLine {
public:
    TraceLine();
    ~TraceLine();
    TraceLine(const TraceLine&) = delete;
    TraceLine& operator=(const TraceLine&) = delete;

    template <class Part>
    TraceLine& operator<<(const Part& part)
    {
        if (stream_ != nullptr) *stream_ << part;
        return *this;
    }

private:
    std::unique_lock<std::recursive_mutex> writer_;
    std::ostream* stream_;
};

template <class... Parts>
void traceLine(const Parts&... parts)
{
    TraceLine line;
    (line << ... << parts);
}

} // namespace dravel::fl
