/*
 * Creates, destroys and feeds the trace streams. A TraceLine takes the writer lock and writes to
 * the trace stream, whose buffer collects the text; the closing flush hands it to the log. Text
 * also goes out early when the buffer fills. Lines traced before creation or after destruction are
 * dropped.
 */
#include "dravel/flcore/fl_trace.h"

#include <memory>
#include <new>

#include "dravel/fw/util/LogOutput.h"
#include "orlet/OlMemory.h"

namespace dravel::fl {
namespace {

// The streams live in static storage; their holders only run destructors.
struct DestroyOnly {
    template <class Stream>
    void operator()(Stream* stream) const
    {
        stream->~Stream();
    }
};

alignas(__TraceOstream) unsigned char traceStorage[sizeof(__TraceOstream)];
alignas(__FakeTraceOstream) unsigned char fakeTraceStorage[sizeof(__FakeTraceOstream)];
std::unique_ptr<__TraceOstream, DestroyOnly> traceHolder;
std::unique_ptr<__FakeTraceOstream, DestroyOnly> fakeTraceHolder;

// Recursive, so a part whose formatting traces a line of its own waits for
// nothing; it is taken before the buffer's own lock, never after it.
std::recursive_mutex& writerLock()
{
    static std::recursive_mutex lock;
    return lock;
}

} // namespace

__TraceOstream::StreamBuff::StreamBuff() : buffer_(static_cast<char*>(orlet::OlMemoryProvider::allocate(kCapacity, 0)))
{
    if (buffer_ == nullptr) throw std::bad_alloc();
    // The last byte stays outside the put area, so takeText has room for its terminator even when
    // the buffer is full.
    setp(buffer_, buffer_ + capacity_ - 1);
}

__TraceOstream::StreamBuff::~StreamBuff()
{
    orlet::OlMemoryProvider::deallocate(buffer_);
}

std::string __TraceOstream::StreamBuff::takeText()
{
    const std::lock_guard hold(lock_);
    *pptr() = '\0';
    std::string text(buffer_);
    setp(buffer_, buffer_ + capacity_ - 1);
    return text;
}

int __TraceOstream::StreamBuff::sync()
{
    // The buffer's lock is released again before the printing starts.
    const std::string text = takeText();
    fw::LogOutput::printLongText(text.c_str());
    return 0;
}

__TraceOstream::StreamBuff::int_type __TraceOstream::StreamBuff::overflow(int_type c)
{
    // The flush empties the buffer, which makes room for the character that did not fit.
    sync();
    // With no character to store this was just a flush, and not_eof reports success.
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
}

__TraceOstream::__TraceOstream() : std::ostream(nullptr)
{
    // The base is constructed before buff_ exists, so it starts with a null buffer; setting the
    // real one here also clears the error state that null caused.
    rdbuf(&buff_);
}

__FakeTraceOstream::__FakeTraceOstream() : std::ostream(nullptr)
{
    rdbuf(&buff_);
}

void createTraceStreams()
{
    const std::lock_guard writer(writerLock());
    // The old stream must go before the new one is built in the same storage; otherwise reset
    // would run the old pointer's destructor on the new object.
    traceHolder.reset();
    traceHolder.reset(::new (traceStorage) __TraceOstream());
    fakeTraceHolder.reset();
    fakeTraceHolder.reset(::new (fakeTraceStorage) __FakeTraceOstream());
}

void destroyTraceStreams()
{
    const std::lock_guard writer(writerLock());
    traceHolder.reset();
    fakeTraceHolder.reset();
}

std::ostream* fakeTraceStream()
{
    return fakeTraceHolder.get();
}

TraceLine::TraceLine() : writer_(writerLock()), stream_(traceHolder.get()) {}

TraceLine::~TraceLine()
{
    // The flush runs in the destructor's body, before the members are destroyed, so the line is
    // printed while writer_ still exists.
    if (stream_ != nullptr) *stream_ << '\n' << std::flush;
}

} // namespace dravel::fl
