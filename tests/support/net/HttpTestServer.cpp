/*
 * One acceptor thread polls a loopback listener and starts a worker thread for each connection it
 * accepts. A worker completes the optional TLS handshake, then loops: read a request, record it,
 * call the handler and write the answer as scripted, with any stalls, chunks or cut. The threads
 * share one State, whose mutex guards the records, while an atomic flag and a condition variable
 * end loops and timed waits. Destruction sets the flag, joins the acceptor before the workers, and
 * then releases the listener and the TLS context they used.
 */
#include "HttpTestServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <thread>

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>

#include "HttpTestCertificate.h"

namespace dravel::test {
namespace {

// Blocking calls wake this often to see whether the server stops.
constexpr int kWakeMs = 20;
// Checked before a read, so the buffer may grow past it by up to one read of 16384 bytes.
constexpr std::size_t kMaxHeaderBytes = 64 * 1024;

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// "  a b " becomes "a b": inner blanks stay. Text of blanks and tabs alone gives an empty string.
std::string trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return std::string(text.substr(first, text.find_last_not_of(" \t") - first + 1));
}

} // namespace

std::string HttpTestRequest::header(std::string_view name) const
{
    for (const auto& [key, value] : headers) {
        if (equalsIgnoringCase(key, name)) {
            return value;
        }
    }
    return {};
}

// Threads hold a raw pointer to this object, so it must stay at one address until they are joined.
// `mutex` guards `requests` and `connections`; handler, options, tls, listener and port are set
// before the acceptor starts and are read without it.
struct HttpTestServer::State {
    Handler handler;
    HttpTestServerOptions options;
    SSL_CTX* tls = nullptr;
    int listener = -1;
    int port = 0;
    std::atomic<bool> stopping{false};
    std::mutex mutex;
    std::condition_variable wake;
    std::vector<HttpTestRequest> requests;
    int connections = 0;
    std::thread acceptor;
    // Appended to by the acceptor alone and joined by the destructor once that thread has ended.
    // Workers that finish earlier stay here until then.
    std::vector<std::thread> workers;

    // False when the server stops first.
    bool waitFor(std::chrono::milliseconds duration)
    {
        std::unique_lock lock(mutex);
        // wait_for returns the predicate's final value, so true there means stopping and the
        // result is negated. A zero duration returns at once, still checking the flag.
        return !wake.wait_for(lock, duration, [this] { return stopping.load(); });
    }

    void acceptLoop();
    void serve(int socket);
};

namespace {

// One accepted connection, plain or TLS, with reads and writes that give up
// when the server stops.
class Connection {
public:
    // Takes over both the socket and `ssl`; a null `ssl` means plain HTTP. The flag is held by
    // reference and must outlive the connection.
    Connection(int socket, SSL* ssl, const std::atomic<bool>& stopping)
        : socket_(socket), ssl_(ssl), stopping_(stopping)
    {
    }
    ~Connection()
    {
        // SSL_set_fd leaves the descriptor with the caller, so freeing the SSL object does not
        // close it and the socket is closed separately.
        if (ssl_ != nullptr) {
            SSL_free(ssl_);
        }
        ::close(socket_);
    }

    bool handshake()
    {
        if (ssl_ == nullptr) {
            return true;
        }
        SSL_set_fd(ssl_, socket_);
        while (!stopping_) {
            // The socket's timeouts make a silent peer surface here as a retryable result about
            // every 20 ms, which lets the loop look at the flag again.
            const int result = SSL_accept(ssl_);
            if (result == 1) {
                return true;
            }
            if (!retry(result)) {
                return false;
            }
        }
        return false;
    }

    // Bytes read, 0 at the end of the stream or on an error.
    std::size_t readSome(char* buffer, std::size_t size)
    {
        while (!stopping_) {
            if (ssl_ != nullptr) {
                const int result = SSL_read(ssl_, buffer, static_cast<int>(size));
                if (result > 0) {
                    return static_cast<std::size_t>(result);
                }
                if (!retry(result)) {
                    return 0;
                }
                continue;
            }
            const ssize_t result = ::recv(socket_, buffer, size, 0);
            if (result > 0) {
                return static_cast<std::size_t>(result);
            }
            // errno has a meaning only when recv returned -1, so an orderly end, 0, is tested
            // first. EAGAIN and EWOULDBLOCK are the receive timeout and lead to another round.
            if (result == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
                return 0;
            }
        }
        return 0;
    }

    // True only when all bytes were handed over; a stop halfway gives false. Empty data succeeds
    // without a write.
    bool writeAll(std::string_view data)
    {
        while (!data.empty() && !stopping_) {
            if (ssl_ != nullptr) {
                // At most 1048576 bytes go in per call, which keeps the length within SSL_write's
                // int. After a retryable result `data` is unchanged, so the same pointer and
                // length are passed again, as SSL_write demands.
                const int result =
                    SSL_write(ssl_, data.data(), static_cast<int>(std::min<std::size_t>(data.size(), 1 << 20)));
                if (result > 0) {
                    data.remove_prefix(static_cast<std::size_t>(result));
                } else if (!retry(result)) {
                    return false;
                }
                continue;
            }
            // MSG_NOSIGNAL turns a write to a closed peer into an EPIPE error, which ends the
            // loop, instead of a SIGPIPE.
            const ssize_t result = ::send(socket_, data.data(), data.size(), MSG_NOSIGNAL);
            if (result > 0) {
                data.remove_prefix(static_cast<std::size_t>(result));
            } else if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
                return false;
            }
        }
        return data.empty();
    }

    // The peer sees a reset instead of an orderly end.
    void resetOnClose()
    {
        // Lingering switched on with zero seconds makes close() drop unsent data and send a reset.
        // It takes effect when the destructor closes the socket.
        const linger hard{1, 0};
        ::setsockopt(socket_, SOL_SOCKET, SO_LINGER, &hard, sizeof(hard));
    }

private:
    // Must follow the failed SSL call directly on the same thread, since SSL_get_error also looks
    // at that thread's error queue. The queue is emptied afterwards so that old entries cannot
    // colour the result of a later call.
    bool retry(int result)
    {
        const int error = SSL_get_error(ssl_, result);
        ERR_clear_error();
        return error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE;
    }

    int socket_;
    SSL* ssl_;
    const std::atomic<bool>& stopping_;
};

// Reads one request; false at the end of the connection. Answers
// "Expect: 100-continue" before reading the body.
bool readRequest(Connection& connection, std::string& pending, HttpTestRequest& request)
{
    char buffer[16384];
    std::size_t headerEnd;
    // `pending` carries over bytes that arrived behind the previous request, so a pipelined
    // request may be found here without a new read.
    while ((headerEnd = pending.find("\r\n\r\n")) == std::string::npos) {
        if (pending.size() > kMaxHeaderBytes) {
            return false;
        }
        const std::size_t read = connection.readSome(buffer, sizeof(buffer));
        if (read == 0) {
            return false;
        }
        pending.append(buffer, read);
    }
    const std::string head = pending.substr(0, headerEnd);
    pending.erase(0, headerEnd + 4);
    std::size_t lineEnd = head.find("\r\n");
    const std::string requestLine = head.substr(0, lineEnd);
    const std::size_t firstBlank = requestLine.find(' ');
    const std::size_t secondBlank = requestLine.find(' ', firstBlank + 1);
    request.method = requestLine.substr(0, firstBlank);
    // For "GET /a HTTP/1.1" the blanks are at 3 and 6, so the target is the 2 characters from 4,
    // "/a".
    request.target = requestLine.substr(firstBlank + 1, secondBlank - firstBlank - 1);
    // `lineEnd` is the line break in front of the next header and `next` the one behind it. The
    // head was cut before its blank line, so the last header has no break behind it and npos ends
    // the loop; a request without headers skips it.
    while (lineEnd != std::string::npos) {
        const std::size_t next = head.find("\r\n", lineEnd + 2);
        const std::string line =
            head.substr(lineEnd + 2, next == std::string::npos ? std::string::npos : next - lineEnd - 2);
        const std::size_t colon = line.find(':');
        // A line without a colon is kept whole as a name with an empty value.
        request.headers.emplace_back(line.substr(0, colon),
                                     colon == std::string::npos ? "" : trimmed(line.substr(colon + 1)));
        lineEnd = next;
    }
    // A client that waits for this interim answer holds its body back, so reading first would
    // leave both sides waiting.
    if (equalsIgnoringCase(request.header("Expect"), "100-continue") &&
        !connection.writeAll("HTTP/1.1 100 Continue\r\n\r\n")) {
        return false;
    }
    // `bytes` is the total wanted in `pending`, not an addition to it; bytes already buffered
    // count, and then nothing is read.
    auto need = [&](std::size_t bytes) {
        while (pending.size() < bytes) {
            const std::size_t read = connection.readSome(buffer, sizeof(buffer));
            if (read == 0) {
                return false;
            }
            pending.append(buffer, read);
        }
        return true;
    };
    if (equalsIgnoringCase(request.header("Transfer-Encoding"), "chunked")) {
        for (;;) {
            std::size_t sizeEnd;
            while ((sizeEnd = pending.find("\r\n")) == std::string::npos) {
                // One byte more than is buffered forces a read, after which the line end is
                // searched for again.
                if (!need(pending.size() + 1)) {
                    return false;
                }
            }
            // Sizes are hexadecimal, "1a" being 26. Parsing stops at the first other character, so
            // a chunk extension behind a semicolon is ignored.
            const std::size_t size = std::stoul(pending.substr(0, sizeEnd), nullptr, 16);
            // A frame is the size line, its break, the data and another break. "5\r\nhello\r\n"
            // has `sizeEnd` 1 and needs 1 + 2 + 5 + 2 = 10 bytes, of which the 5 from offset 3 are
            // body. The closing "0\r\n\r\n" needs 5 and adds nothing.
            if (!need(sizeEnd + 2 + size + 2)) {
                return false;
            }
            request.body.append(pending, sizeEnd + 2, size);
            pending.erase(0, sizeEnd + 2 + size + 2);
            if (size == 0) {
                return true;
            }
        }
    }
    const std::string length = request.header("Content-Length");
    // A request without a Content-Length has an empty body; waiting for the end of the stream
    // would block a kept-open connection.
    const std::size_t bodySize = length.empty() ? 0 : std::stoul(length);
    if (!need(bodySize)) {
        return false;
    }
    request.body = pending.substr(0, bodySize);
    pending.erase(0, bodySize);
    return true;
}

} // namespace

void HttpTestServer::State::acceptLoop()
{
    while (!stopping) {
        pollfd entry{listener, POLLIN, 0};
        // The condition variable cannot wake a thread blocked in accept(), so the poll is bounded
        // and the flag is checked again after at most about 20 ms.
        if (::poll(&entry, 1, kWakeMs) <= 0) {
            continue;
        }
        const int socket = ::accept(listener, nullptr, nullptr);
        if (socket < 0) {
            continue;
        }
        // The count rises before the worker starts, so a client that has been answered is already
        // included in connections().
        std::lock_guard lock(mutex);
        ++connections;
        workers.emplace_back([this, socket] {
            // A client that hangs up during a TLS write must not end the test
            // process: blocked here, the write fails with EPIPE.
            sigset_t pipe;
            sigemptyset(&pipe);
            sigaddset(&pipe, SIGPIPE);
            // The mask applies to this thread alone; the rest of the process keeps its own SIGPIPE
            // handling.
            pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
            serve(socket);
        });
    }
}

void HttpTestServer::State::serve(int socket)
{
    // 20 ms is written as 20000 microseconds. Without these timeouts a blocked read or write would
    // not notice a stop, and the destructor's join would hang.
    const timeval wakeEvery{0, kWakeMs * 1000};
    ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &wakeEvery, sizeof(wakeEvery));
    ::setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &wakeEvery, sizeof(wakeEvery));
    // Built before the stall, so that an early return below still closes the socket and frees the
    // SSL object.
    Connection connection(socket, tls != nullptr ? SSL_new(tls) : nullptr, stopping);
    if (!waitFor(options.stallBeforeHandshake) || !connection.handshake()) {
        return;
    }
    std::string pending;
    for (;;) {
        HttpTestRequest request;
        if (!readRequest(connection, pending, request)) {
            return;
        }
        {
            std::lock_guard lock(mutex);
            // Recorded before the handler runs, so a client holding its answer will find the
            // request in requests().
            requests.push_back(request);
        }
        // Runs without the mutex and, with several connections open, on several threads at once; a
        // handler that changes shared data needs its own lock.
        const HttpTestResponse response = handler(request);
        if (!waitFor(response.stall)) {
            return;
        }
        std::string head = "HTTP/1.1 " + std::to_string(response.status) + " " + response.reason + "\r\n";
        for (const auto& [name, value] : response.headers) {
            head += name + ": " + value + "\r\n";
        }
        // Counts the full body times `repeat`: 10 bytes sent 3 times announce "30". A cut is not
        // subtracted, so the client is told of more bytes than it will get.
        const std::string length = !response.announcedLength.empty()
                                       ? response.announcedLength
                                       : std::to_string(response.body.size() * response.repeat);
        head += response.chunked ? "Transfer-Encoding: chunked\r\n" : "Content-Length: " + length + "\r\n";
        head += "\r\n";
        if (!connection.writeAll(head)) {
            return;
        }
        // A HEAD answer announces the body's length and sends none.
        if (request.method == "HEAD") {
            continue;
        }
        // A limit equal to the body's size is no cut, and the default, the largest size_t, cannot
        // be one.
        const bool cut = response.closeAfterBodyBytes < response.body.size();
        std::string_view body(response.body);
        body = body.substr(0, std::min(body.size(), response.closeAfterBodyBytes));
        // A trickle size takes precedence over the chunk size, so a chunked trickle sends chunks
        // of `trickleBytes`. The minimum of 1 covers an empty body.
        const std::size_t piece = response.trickleBytes > 0 ? response.trickleBytes
                                  : response.chunked        ? response.chunkSize
                                                            : std::max<std::size_t>(body.size(), 1);
        const std::size_t total = body.size() * response.repeat;
        // With 5 bytes sent twice in pieces of 3, the parts are 3, 2, 3 and 2 bytes. An empty body
        // makes `total` 0, so the loop is skipped and the remainder by its size is not evaluated.
        for (std::size_t at = 0, sent = 0; at < total; at += sent) {
            // A piece never runs over the end of one copy of the body.
            const std::string_view part = body.substr(at % body.size(), std::min(piece, total - at));
            sent = part.size();
            if (response.chunked) {
                char sizeText[32];
                // Chunk sizes go out in hexadecimal: 4096 is written as "1000".
                std::snprintf(sizeText, sizeof(sizeText), "%zx\r\n", part.size());
                if (!connection.writeAll(sizeText)) {
                    return;
                }
            }
            if (!connection.writeAll(part) || (response.chunked && !connection.writeAll("\r\n"))) {
                return;
            }
            if (response.trickleBytes > 0 && !waitFor(response.trickleInterval)) {
                return;
            }
        }
        // Leaving before the closing chunk means that a chunked answer, too, is seen as
        // incomplete.
        if (cut) {
            connection.resetOnClose();
            return;
        }
        // The zero chunk tells the client that the body is over; the connection then serves the
        // next request.
        if (response.chunked && !connection.writeAll("0\r\n\r\n")) {
            return;
        }
    }
}

HttpTestServer::HttpTestServer(Handler handler, HttpTestServerOptions options) : state_(std::make_unique<State>())
{
    state_->handler = std::move(handler);
    state_->options = options;
    if (options.certificate != nullptr) {
        state_->tls = SSL_CTX_new(TLS_server_method());
        // These BIOs read the certificate's own strings without copying them, so both are freed
        // before the constructor ends.
        BIO* certBio = BIO_new_mem_buf(options.certificate->leafPem().data(),
                                       static_cast<int>(options.certificate->leafPem().size()));
        BIO* keyBio = BIO_new_mem_buf(options.certificate->leafKeyPem().data(),
                                      static_cast<int>(options.certificate->leafKeyPem().size()));
        X509* cert = PEM_read_bio_X509(certBio, nullptr, nullptr, nullptr);
        EVP_PKEY* key = PEM_read_bio_PrivateKey(keyBio, nullptr, nullptr, nullptr);
        const bool ready = state_->tls != nullptr && cert != nullptr && key != nullptr &&
                           SSL_CTX_use_certificate(state_->tls, cert) == 1 &&
                           SSL_CTX_use_PrivateKey(state_->tls, key) == 1;
        // The context holds its own references to the certificate and the key, so ours are
        // released whether or not the set-up worked.
        X509_free(cert);
        EVP_PKEY_free(key);
        BIO_free(certBio);
        BIO_free(keyBio);
        if (!ready) {
            throw std::runtime_error("HttpTestServer: TLS set-up failed");
        }
    }
    state_->listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The port stays zero, which lets the system pick a free one; getsockname then overwrites
    // `address` with the choice.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (state_->listener < 0 || ::bind(state_->listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(state_->listener, 16) != 0 ||
        ::getsockname(state_->listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        throw std::runtime_error(std::string("HttpTestServer: ") + std::strerror(errno));
    }
    state_->port = ntohs(address.sin_port);
    // Started last, because the thread reads the listener, handler and options without a lock.
    state_->acceptor = std::thread([state = state_.get()] { state->acceptLoop(); });
}

HttpTestServer::~HttpTestServer()
{
    {
        std::lock_guard lock(state_->mutex);
        // Set under the mutex so that a worker in waitFor, between testing the flag and falling
        // asleep, cannot miss the notification.
        state_->stopping = true;
    }
    state_->wake.notify_all();
    state_->acceptor.join();
    // No new worker starts once the acceptor has ended.
    for (std::thread& worker : state_->workers) {
        // Joined without holding the mutex, since a worker may still need it to finish.
        worker.join();
    }
    ::close(state_->listener);
    // Freed after the joins, when no worker can create a connection from it any more.
    if (state_->tls != nullptr) {
        SSL_CTX_free(state_->tls);
    }
}

int HttpTestServer::port() const
{
    return state_->port;
}

std::string HttpTestServer::url(std::string_view path) const
{
    return std::string(state_->tls != nullptr ? "https" : "http") + "://127.0.0.1:" + std::to_string(state_->port) +
           std::string(path);
}

std::vector<HttpTestRequest> HttpTestServer::requests() const
{
    // The caller gets a copy taken under the lock, as workers may append while it is being read.
    std::lock_guard lock(state_->mutex);
    return state_->requests;
}

int HttpTestServer::connections() const
{
    std::lock_guard lock(state_->mutex);
    return state_->connections;
}

} // namespace dravel::test
