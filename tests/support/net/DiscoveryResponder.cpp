/*
 * Serves scripted answers on a UDP and a TCP socket from one worker thread. The constructor binds
 * both sockets and starts the thread; run polls them and passes each question through reply, which
 * counts, logs and answers it for either transport. The mutex guards the script and the log lines,
 * which the test's thread also uses, while the counter and the stop flag are atomic. The
 * destructor joins the thread before it closes the sockets.
 */
#include "DiscoveryResponder.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "responder/Message.h"

namespace dravel::test::net {
namespace {

// The system picks a free UDP port, but the same TCP number may be taken, so the pair is tried
// again with another.
constexpr int kBindTries = 32;
constexpr int kStreamWaitMs = 2000;

sockaddr_in loopback(std::uint16_t port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    return address;
}

bool bindTo(int sock, std::uint16_t port)
{
    const sockaddr_in address = loopback(port);
    return ::bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
}

// After a bind to port 0 this is how the number the system chose is learned.
std::uint16_t boundPort(int sock)
{
    sockaddr_in address{};
    socklen_t length = sizeof(address);
    ::getsockname(sock, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
}

// Reads exactly `size` bytes, each read waiting at most kStreamWaitMs.
bool readExactly(int sock, std::uint8_t* into, std::size_t size)
{
    std::size_t have = 0;
    // A stream may deliver in pieces, for instance a 4-byte prefix as 1 and then 3 bytes, so
    // reading goes on until all is there. A timeout, an error or a hang-up gives false.
    while (have < size) {
        pollfd watched{sock, POLLIN, 0};
        if (::poll(&watched, 1, kStreamWaitMs) <= 0) {
            return false;
        }
        const ssize_t got = ::recv(sock, into + have, size - have, 0);
        if (got <= 0) {
            return false;
        }
        have += static_cast<std::size_t>(got);
    }
    return true;
}

} // namespace

DiscoveryResponder::DiscoveryResponder(DiscoveryScript script, LogSink log)
    : script_(std::move(script)), log_(std::move(log))
{
    for (int attempt = 0; attempt < kBindTries && port_ == 0; ++attempt) {
        udp_ = ::socket(AF_INET, SOCK_DGRAM, 0);
        tcp_ = ::socket(AF_INET, SOCK_STREAM, 0);
        const int on = 1;
        ::setsockopt(tcp_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
        if (bindTo(udp_, 0)) {
            const std::uint16_t port = boundPort(udp_);
            if (bindTo(tcp_, port) && ::listen(tcp_, 8) == 0) {
                port_ = port;
                break;
            }
        }
        ::close(udp_);
        ::close(tcp_);
        // Marks the closed pair so the destructor does not close it again. If every try fails,
        // port_ stays 0, no thread starts and ok() is false.
        udp_ = tcp_ = -1;
    }
    if (port_ != 0) {
        // Started last, because run uses the sockets without a lock.
        thread_ = std::make_unique<std::thread>([this] { run(); });
    }
}

DiscoveryResponder::~DiscoveryResponder()
{
    // An idle thread sees the flag within one 20 ms poll. A stream exchange under way can hold the
    // join longer, up to 2 s for each read that waits.
    stop_.store(true);
    if (thread_) {
        thread_->join();
    }
    if (udp_ >= 0) {
        ::close(udp_);
        ::close(tcp_);
    }
}

void DiscoveryResponder::setScript(DiscoveryScript script)
{
    // Applies from the next reply on; one being built finishes with the old script, as reply holds
    // the same mutex.
    std::lock_guard lock(mutex_);
    script_ = std::move(script);
}

std::vector<std::string> DiscoveryResponder::exchanges() const
{
    std::lock_guard lock(mutex_);
    return exchanges_;
}

void DiscoveryResponder::run()
{
    while (!stop_.load()) {
        pollfd watched[2] = {{udp_, POLLIN, 0}, {tcp_, POLLIN, 0}};
        if (::poll(watched, 2, 20) <= 0) {
            continue;
        }
        if (watched[0].revents & POLLIN) {
            answerDatagram();
        }
        if (watched[1].revents & POLLIN) {
            answerStream();
        }
    }
}

std::vector<std::uint8_t> DiscoveryResponder::reply(const std::uint8_t* bytes, std::size_t size, const char* transport)
{
    // Counted before the question is opened, so refused ones count too.
    ++requests_;
    responder::Message message{};
    // Copies no more than a message holds, while open still gets the size that really arrived.
    std::memcpy(message.data(), bytes, std::min(size, message.size()));
    std::string question = "<refused>";
    if (responder::open(message, size) == responder::OpenResult::ok) {
        const auto* body = reinterpret_cast<const char*>(&message[responder::kHeaderSize]);
        // The bounded length keeps a question without a terminator inside its field.
        question.assign(body, ::strnlen(body, responder::kQuestionBytes));
    }
    // Held to the end, so one answer comes from one script. The log sink runs under this lock too,
    // so it must not call setScript or exchanges, which would deadlock.
    std::lock_guard lock(mutex_);
    const std::string line = std::string(transport) + " " + question;
    exchanges_.push_back(line);
    if (log_) {
        log_(line);
    }
    // Decided after logging, so unanswered questions still show up in exchanges().
    if (script_.silent || (script_.udpOff && std::strcmp(transport, "udp") == 0)) {
        return {};
    }
    // Skips sealing only; over TCP these bytes still get the length prefix.
    if (!script_.rawReply.empty()) {
        return script_.rawReply;
    }
    responder::Message answer{};
    responder::buildAnswer(answer, script_.status, script_.answer);
    // The key comes from the running request count, and only the sealed length is sent, not the
    // whole message buffer.
    const std::uint32_t length = responder::seal(answer, responder::messageKey(requests_.load()));
    return {answer.begin(), answer.begin() + length};
}

void DiscoveryResponder::answerDatagram()
{
    std::uint8_t datagram[2048];
    sockaddr_in sender{};
    socklen_t senderLength = sizeof(sender);
    const ssize_t got =
        ::recvfrom(udp_, datagram, sizeof(datagram), 0, reinterpret_cast<sockaddr*>(&sender), &senderLength);
    // An empty datagram is dropped here too, neither counted nor logged.
    if (got <= 0) {
        return;
    }
    const std::vector<std::uint8_t> bytes = reply(datagram, static_cast<std::size_t>(got), "udp");
    if (!bytes.empty()) {
        ::sendto(udp_, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&sender), senderLength);
    }
}

void DiscoveryResponder::answerStream()
{
    // Each connection carries one exchange and is then closed. Datagrams wait meanwhile, as the
    // same thread serves both sockets.
    const int peer = ::accept(tcp_, nullptr, nullptr);
    if (peer < 0) {
        return;
    }
    std::uint8_t frame[4];
    std::uint8_t message[responder::kMessageSize];
    if (readExactly(peer, frame, sizeof(frame))) {
        // The prefix is big-endian: 00 00 01 2C announces 300 bytes. A size above the message
        // buffer closes the connection without an answer or a log line.
        const std::uint32_t size = std::uint32_t(frame[0]) << 24 | frame[1] << 16 | frame[2] << 8 | frame[3];
        if (size <= sizeof(message) && readExactly(peer, message, size)) {
            const std::vector<std::uint8_t> bytes = reply(message, size, "tcp");
            if (!bytes.empty()) {
                const std::uint32_t length = static_cast<std::uint32_t>(bytes.size());
                std::vector<std::uint8_t> framed = {std::uint8_t(length >> 24), std::uint8_t(length >> 16),
                                                    std::uint8_t(length >> 8), std::uint8_t(length)};
                framed.insert(framed.end(), bytes.begin(), bytes.end());
                std::chrono::milliseconds interval;
                {
                    // Locked only to copy the interval, so the slow sending below does not block
                    // setScript or exchanges.
                    std::lock_guard lock(mutex_);
                    interval = script_.trickleInterval;
                }
                if (interval.count() == 0) {
                    ::send(peer, framed.data(), framed.size(), MSG_NOSIGNAL);
                } else {
                    // Prefix bytes trickle as well: a 100-byte answer is 104 sends, about 1 s at
                    // 10 ms each. The stop flag is checked at every byte so that destruction need
                    // not wait for the rest.
                    for (std::size_t at = 0; at < framed.size() && !stop_.load(); ++at) {
                        // MSG_NOSIGNAL turns a peer's hang-up into a failed send, where SIGPIPE
                        // could end the test process.
                        if (::send(peer, &framed[at], 1, MSG_NOSIGNAL) != 1) {
                            break;
                        }
                        std::this_thread::sleep_for(interval);
                    }
                }
            }
        }
    }
    ::close(peer);
}

} // namespace dravel::test::net
