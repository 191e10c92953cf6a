#pragma once
// HTTP requests run in the background. A caller posts a SimpleHttpRequest;
// each attempt becomes one synchronous transfer on the manager's own pool
// ("dravel.simplehttp", two workers), or is answered by an interceptor, and
// its SimpleHttpResult reaches the request's completion callback on the
// thread that calls update (the main thread, once a frame). A callback that
// sets the result's retry flag sends the same request again.
//
// post, update, isIdle, abortAll, waitAll and the destructor belong to the
// owner's thread. The running map, the finished queue and the interceptors
// have a lock each, and no two of them are ever held together.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "dravel/fw/net/SimpleHttpRequest.h"
#include "dravel/fw/time/Time.h"

namespace dravel::fw::crypt {
class Aes;
}

namespace dravel::fw::thread {
class JobManager;
}

namespace dravel::fw::net {

struct SimpleHttpResult {
    using Bytes = std::vector<std::uint8_t>;

    std::shared_ptr<SimpleHttpRequest> request;
    std::int32_t transferResult = 0;
    bool reachedServer = false;
    std::string errorText;
    std::int32_t httpStatus = 0;
    std::int32_t resultCode = 0;
    std::string errorBuffer;
    std::string messageText;
    time::Time fileTime;
    std::string acceptRanges;
    bool acceptsByteRanges = false;
    std::uint64_t contentLength = 0;
    std::uint64_t downloadLength = 0;
    std::uint64_t totalMs = 0;
    std::int64_t startNs = 0;
    std::int64_t endNs = 0;
    std::int32_t responseMode = 0;
    Bytes responseKey;
    Bytes responseSalt;
    Bytes body;
    // Of several headers with one name the last one received.
    std::map<std::string, std::string> headers;
    bool retry = false;
};

class SimpleHttpManager {
public:
    using Bytes = std::vector<std::uint8_t>;
    static constexpr const char* kPoolName = "dravel.simplehttp";
    static constexpr int kWorkerThreads = 2;
    // How long waitAll and the destructor wait for the transfers together.
    static constexpr std::chrono::milliseconds kWaitTimeout{30000};

    // A mode of 0 leaves the requests' own settings (request) or gives the
    // results none (response).
    struct Encryption {
        std::int32_t mode = 0;
        Bytes key;
        Bytes salt;
    };

    // Answers a request with a ready result instead of a transfer; a null
    // answer passes the request on. Runs on the pool's threads.
    class Interceptor {
    public:
        using Function = std::function<std::shared_ptr<SimpleHttpResult>(const std::shared_ptr<SimpleHttpRequest>&)>;
        explicit Interceptor(Function function) : function_(std::move(function)) {}
        std::shared_ptr<SimpleHttpResult> answer(const std::shared_ptr<SimpleHttpRequest>& request) const
        {
            return function_(request);
        }

    private:
        Function function_;
    };

    class HttpImpl;

    SimpleHttpManager();
    SimpleHttpManager(Encryption request, Encryption response);
    ~SimpleHttpManager();
    SimpleHttpManager(const SimpleHttpManager&) = delete;
    SimpleHttpManager& operator=(const SimpleHttpManager&) = delete;

    // The attempt's job id; 0 when the pool takes no more jobs.
    std::int64_t post(std::shared_ptr<SimpleHttpRequest> request);
    void update();
    bool isIdle() const;
    // Stops every transfer that has started and not ended; one not started
    // yet runs to its end.
    void abortAll();
    // True when every registered transfer ended within kWaitTimeout.
    bool waitAll();

    // Interceptors are asked in the order they were added.
    void addInterceptor(std::shared_ptr<Interceptor> interceptor);
    void removeInterceptor(const std::shared_ptr<Interceptor>& interceptor);

    // A cipher for the mode, or none (after an assertion) for any but
    // AES256_CTR.
    static std::unique_ptr<crypt::Aes> createCipher(HttpDataEncryptMode mode);
    // The cipher set up with `key` and a fresh 16-byte salt (or
    // `givenSalt`), whose bytes are appended to `output`; none for an empty
    // key.
    static std::unique_ptr<crypt::Aes> createCipherWithKey(HttpDataEncryptMode mode, const Bytes& key, Bytes& output,
                                                           const SimpleHttpRequest::Salt* givenSalt = nullptr);

private:
    void runRequest(const std::shared_ptr<HttpImpl>& transfer);
    std::shared_ptr<SimpleHttpResult> interceptRequest(const std::shared_ptr<SimpleHttpRequest>& request);
    static std::shared_ptr<SimpleHttpResult> performRequest(HttpImpl& transfer, std::int32_t responseMode,
                                                            const Bytes& responseKey, const Bytes& responseSalt);
    std::vector<std::shared_ptr<HttpImpl>> registeredTransfers() const;
    bool waitTransfers();

    thread::JobManager* jobs_ = nullptr;
    mutable std::mutex runningLock_;
    mutable std::mutex finishedLock_;
    std::map<std::int64_t, std::shared_ptr<HttpImpl>> running_;
    std::deque<std::shared_ptr<SimpleHttpResult>> finished_;
    std::atomic<std::int32_t> active_{0};
    std::mutex interceptorLock_;
    std::list<std::shared_ptr<Interceptor>> interceptors_;
    Encryption request_;
    Encryption response_;
};

} // namespace dravel::fw::net
