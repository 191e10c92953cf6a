#pragma once
// The thin layer between an HTTP request and libcurl: shared wrappers of the
// library's error buffer, message stream and header list, the factories of
// transfer handles, the string pool that keeps option texts alive as long as
// their handle, and the failure text of a transfer. Its global state is reset
// by the curl manager's start-up and examined for leaks by its shutdown.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include <curl/curl.h>

namespace dravel::fw::net::trans {

class TransHandle;

// The TLS protocol version of a request; other values mean the default.
enum SslVersion : std::int32_t {
    Default = 0,
    SslV2 = 1,
    SslV3 = 2,
    TlsV1 = 3,
    TlsV1_0 = 4,
    TlsV1_1 = 5,
    TlsV1_2 = 6,
};

// The library's error text of a transfer: 256 bytes, zero-filled at first.
class TransErrorBuff {
public:
    static constexpr std::size_t kSize = CURL_ERROR_SIZE;
    char* data() { return buffer_; }
    const char* text() const { return buffer_; }
    void clear();

private:
    char buffer_[kSize] = {};
};

// A request's message buffer, zero-filled at creation and before each
// transfer. The library's own diagnostics go to the null device, so nothing
// here writes into it; its text still ends the failure text.
class TransMessageStream {
public:
    explicit TransMessageStream(std::size_t length);
    TransMessageStream(const TransMessageStream&) = delete;
    TransMessageStream& operator=(const TransMessageStream&) = delete;

    void clear();
    // The buffer up to its first NUL.
    std::string text() const;

private:
    std::unique_ptr<char[]> buff_;
    std::size_t length_ = 0;
};

// A request's header lines; read-only once attached to a handle.
class TransStringListHandle {
public:
    TransStringListHandle() = default;
    ~TransStringListHandle();
    TransStringListHandle(const TransStringListHandle&) = delete;
    TransStringListHandle& operator=(const TransStringListHandle&) = delete;

    // "name: value", or the bare name for an empty value. True when the list
    // holds a line afterwards.
    bool append(std::string_view name, std::string_view value);
    bool isAlready() const { return isAlready_; }
    bool empty() const { return list_ == nullptr; }
    curl_slist* list() const { return list_; }

private:
    friend class TransHandle;
    void markAttached() { isAlready_ = true; }

    curl_slist* list_ = nullptr;
    bool isAlready_ = false;
};

class TransUtil {
public:
    // Called by the curl manager only.
    static void initialize();
    static void terminate();

    // Each asserts "CurlManager::isInitialized()"; null after a failed
    // assertion of the object itself ("handle", "wrapper").
    static std::shared_ptr<TransHandle> createHandle();
    static std::shared_ptr<TransStringListHandle> createStringList();
    static std::shared_ptr<TransErrorBuff> createErrorBuff();
    static std::shared_ptr<TransMessageStream> createMessageStream(std::size_t length);

    // A copy of `text` that lives as long as the handle.
    static const char* poolString(CURL* handle, std::string_view text);
    // "[ERROR] Curl error(N): <library text>\n" and the error buffer's text
    // after eleven blanks, then the message buffer's text; empty for a
    // success with nothing in the message buffer.
    static std::string makeErrorText(std::int32_t result, const std::shared_ptr<TransErrorBuff>& errorBuff,
                                     const std::shared_ptr<TransMessageStream>& messageStream);

    // Serialises creating and destroying handles and every multi-interface
    // call of every transfer, HTTP or WebSocket.
    static std::mutex& handleMutex();

private:
    friend class TransHandle;
    // libcurl's callbacks; their user data is the easy handle, whose
    // registered listener they call (or answer for, when it is gone).
    static int progressCallback(void* user, curl_off_t downloadTotal, curl_off_t downloaded, curl_off_t uploadTotal,
                                curl_off_t uploaded);
    static std::size_t headerCallback(char* data, std::size_t size, std::size_t count, void* user);
    static std::size_t writeCallback(char* data, std::size_t size, std::size_t count, void* user);
    static std::size_t readCallback(char* buffer, std::size_t size, std::size_t count, void* user);
};

} // namespace dravel::fw::net::trans
