// The transfer utilities' global state, factories and libcurl callbacks.
#include "dravel/fw/net/TransUtil.h"

#include <exception>
#include <new>

#include "CurlApi.h"
#include "Trans_local.h"
#include "dravel/fw/net/CurlManager.h"
#include "dravel/fw/net/TransHandle.h"
#include "dravel/fw/util/Assert.h"
#include "dravel/fw/util/LogOutput.h"

namespace dravel::fw::net::trans {
namespace {

// Holds the process-wide state behind libcurl transfers, makes the wrappers a transfer uses, and
// routes libcurl's C callbacks to C++ listeners. Each callback receives the easy handle as its
// user pointer, looks it up in the registry of its kind and forwards the call, with a neutral
// answer when no listener is found. initialize opens the null stream and empties the registries
// and the string pool, so listeners and strings added before it are lost; terminate reports what
// is still registered or pooled and closes the stream.
constexpr const char* kNullDevice = "/dev/null";
constexpr std::size_t kErrorIndent = 11;

template <typename Listener>
void reportLeak(ListenerRegistry<Listener>& registry)
{
    // Entries are counted, not living listeners: one whose weak pointer has expired still counts
    // until remove() erases it.
    const std::size_t count = registry.size();
    if (count != 0) {
        debugPrint("[ERROR] dravel::fw::::net::trans: %s leak detected (%d)\n", registry.name(),
                   static_cast<int>(count));
        DRAVEL_ASSERT(false);
    }
}

// A listener's failure (a body that cannot grow, for one) must not unwind
// through libcurl's C frames: it ends the transfer instead.
void logListenerFailure(const char* callback, const char* what)
{
    debugPrint("[ERROR] dravel::fw::net::trans: %s listener failed: %s\n", callback, what);
}

template <typename Wrapper, typename... Arguments>
std::shared_ptr<Wrapper> makeWrapper(Arguments... arguments)
{
    // The nothrow form turns a failed allocation into a null pointer, so callers get an empty
    // shared_ptr rather than std::bad_alloc for the wrapper itself.
    std::shared_ptr<Wrapper> wrapper(new (std::nothrow) Wrapper(arguments...));
    DRAVEL_ASSERT_MSG(wrapper != nullptr, "wrapper");
    return wrapper;
}

} // namespace

TransGlobals& transGlobals()
{
    // A function-local static is built on first use, and the language makes that safe when several
    // threads arrive together.
    static TransGlobals globals;
    return globals;
}

void TransUtil::initialize()
{
    TransGlobals& globals = transGlobals();
    // A second initialize without terminate keeps the open stream; opening again would lose the
    // first FILE.
    if (globals.nullFileStream == nullptr) {
        globals.nullFileStream = std::fopen(kNullDevice, "w");
    }
    DRAVEL_ASSERT_MSG(globals.nullFileStream != nullptr, "sNullFileStream");
    {
        // The pool lock ends with this block, before each registry takes its own lock, so the two
        // are never nested here.
        std::lock_guard lock(globals.poolMutex);
        globals.stringPool.clear();
    }
    globals.progress.clear();
    globals.header.clear();
    globals.write.clear();
    globals.read.clear();
}

void TransUtil::terminate()
{
    TransGlobals& globals = transGlobals();
    reportLeak(globals.progress);
    reportLeak(globals.header);
    reportLeak(globals.write);
    reportLeak(globals.read);
    {
        std::lock_guard lock(globals.poolMutex);
        // The pool's size is its number of handles, not strings: one handle with three strings is
        // reported as 1.
        if (!globals.stringPool.empty()) {
            debugPrint("[ERROR] dravel::fw::::net::trans: sStringPool leak detected (%d)\n",
                       static_cast<int>(globals.stringPool.size()));
            DRAVEL_ASSERT(false);
        }
        globals.stringPool.clear();
    }
    if (globals.nullFileStream != nullptr) {
        std::fclose(globals.nullFileStream);
        // Resetting the pointer lets a later initialize open the stream again.
        globals.nullFileStream = nullptr;
    }
}

std::shared_ptr<TransHandle> TransUtil::createHandle()
{
    DRAVEL_ASSERT(CurlManager::isInitialized());
    if (!CurlManager::isInitialized()) {
        return nullptr;
    }
    const CurlApi& api = curlApi();
    // Creation is serialised with everything else that takes handleMutex(). The mutex is not
    // recursive, so a caller must not hold it already.
    std::lock_guard lock(transGlobals().handleMutex);
    CURL* easy = api.easyInit();
    CURLM* multi = api.multiInit();
    std::shared_ptr<TransHandle> handle;
    if (easy != nullptr && multi != nullptr) {
        handle.reset(new (std::nothrow) TransHandle(easy, multi));
    }
    DRAVEL_ASSERT_MSG(handle != nullptr, "handle");
    if (handle == nullptr) {
        // Reached when either init or the wrapper's allocation failed, so each raw handle is
        // tested by itself: if only easyInit failed, only the multi handle is cleaned up.
        if (multi != nullptr) {
            api.multiCleanup(multi);
        }
        if (easy != nullptr) {
            api.easyCleanup(easy);
        }
    }
    return handle;
}

std::shared_ptr<TransStringListHandle> TransUtil::createStringList()
{
    DRAVEL_ASSERT(CurlManager::isInitialized());
    if (!CurlManager::isInitialized()) {
        return nullptr;
    }
    return makeWrapper<TransStringListHandle>();
}

std::shared_ptr<TransErrorBuff> TransUtil::createErrorBuff()
{
    DRAVEL_ASSERT(CurlManager::isInitialized());
    return makeWrapper<TransErrorBuff>();
}

std::shared_ptr<TransMessageStream> TransUtil::createMessageStream(std::size_t length)
{
    DRAVEL_ASSERT(CurlManager::isInitialized());
    return makeWrapper<TransMessageStream>(length);
}

const char* TransUtil::poolString(CURL* handle, std::string_view text)
{
    TransGlobals& globals = transGlobals();
    std::lock_guard lock(globals.poolMutex);
    // The first string for a handle creates its empty list here.
    std::list<std::string>& strings = globals.stringPool[handle];
    // List nodes never move, so pointers returned earlier stay valid as strings are added, until
    // their own string is erased or the pool is cleared. The copy also supplies the terminating
    // zero that a string_view may lack.
    strings.emplace_front(text);
    return strings.front().c_str();
}

std::string TransUtil::makeErrorText(std::int32_t result, const std::shared_ptr<TransErrorBuff>& errorBuff,
                                     const std::shared_ptr<TransMessageStream>& messageStream)
{
    std::string text;
    // A result of 0 adds no error lines, so the text is then just the message stream's, or empty
    // without one. A result of 7 gives "[ERROR] Curl error(7): ", libcurl's description and a
    // newline, then any error buffer text indented by 11 spaces.
    if (result != 0) {
        const CurlApi& api = curlApi();
        text = "[ERROR] Curl error(" + std::to_string(result) + "): ";
        text += api.easyStrerror != nullptr ? api.easyStrerror(static_cast<CURLcode>(result)) : "";
        text += "\n";
        if (errorBuff && errorBuff->text()[0] != '\0') {
            text.append(kErrorIndent, ' ');
            text += errorBuff->text();
        }
    }
    if (messageStream) {
        text += messageStream->text();
    }
    return text;
}

std::mutex& TransUtil::handleMutex()
{
    // The WebSocket controller takes this same mutex to poll, send and close, so holding it for
    // long stalls those connections too.
    return transGlobals().handleMutex;
}

int TransUtil::progressCallback(void* user, curl_off_t downloadTotal, curl_off_t downloaded, curl_off_t uploadTotal,
                                curl_off_t uploaded)
{
    // The shared_ptr keeps the listener alive through the call even if its owner lets go
    // meanwhile. It is empty both for an unknown handle and for an expired listener.
    const std::shared_ptr<IOnProgressTrans> listener = transGlobals().progress.find(static_cast<CURL*>(user));
    if (!listener) {
        // Zero tells libcurl to carry on; any other value but its own continue code aborts the
        // transfer, as the 1 below does.
        return 0;
    }
    try {
        return listener->onProgress(downloadTotal, downloaded, uploadTotal, uploaded);
    } catch (const std::exception& failure) {
        logListenerFailure("progress", failure.what());
        return 1;
    }
}

std::size_t TransUtil::headerCallback(char* data, std::size_t size, std::size_t count, void* user)
{
    const std::shared_ptr<IOnHeaderTrans> listener = transGlobals().header.find(static_cast<CURL*>(user));
    if (!listener) {
        // Claiming the whole chunk discards it and lets the transfer continue: size 1 and count
        // 512 must return 512, as a different number counts as an error.
        return size * count;
    }
    try {
        return listener->onHeader(data, size, count);
    } catch (const std::exception& failure) {
        logListenerFailure("header", failure.what());
        return 0;
    }
}

std::size_t TransUtil::writeCallback(char* data, std::size_t size, std::size_t count, void* user)
{
    const std::shared_ptr<IOnWriteTrans> listener = transGlobals().write.find(static_cast<CURL*>(user));
    if (!listener) {
        return size * count;
    }
    try {
        return listener->onWrite(data, size, count);
    } catch (const std::exception& failure) {
        logListenerFailure("write", failure.what());
        // Zero bytes taken from a non-empty chunk makes libcurl end the transfer with a write
        // error.
        return 0;
    }
}

std::size_t TransUtil::readCallback(char* buffer, std::size_t size, std::size_t count, void* user)
{
    const std::shared_ptr<IOnReadTrans> listener = transGlobals().read.find(static_cast<CURL*>(user));
    if (!listener) {
        // Zero means the end of the upload data, so a missing listener sends no more body.
        return 0;
    }
    try {
        return listener->onRead(buffer, size, count);
    } catch (const std::exception& failure) {
        logListenerFailure("read", failure.what());
        // Zero would pass for a normal end of the body here, so a failure needs libcurl's explicit
        // abort code.
        return CURL_READFUNC_ABORT;
    }
}

} // namespace dravel::fw::net::trans
