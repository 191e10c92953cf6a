/*
 * Answers purchase packets over UDP and TCP on five loopback ports. Both transports pass a request
 * to handle, which opens it, records it, lets writePayload fill the answer and returns the sealed
 * packets in sending order; the transport then only decides how they go out. One thread runs all
 * the socket and timer handlers, while the test's thread calls the public methods, so the script
 * and the records they share are guarded by one mutex. The ports must be bound before start queues
 * the first work and launches the thread.
 */
#include "ServerClientServer.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <asio.hpp>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <thread>

#include "dravel/fw/util/BigEndian.h"
#include "dravel/fw/util/MD5.h"
#include "purchase/Client.h"
#include "purchase/Packet.h"

namespace dravel::test::net {

namespace {

namespace be = dravel::fw::be;
using asio::ip::tcp;
using asio::ip::udp;
using Packet = std::vector<std::uint8_t>;

constexpr char kKeySecret[] = "loopback server-client keys";
constexpr std::int32_t kStrayStatus = -99;
constexpr std::int32_t kNoAccountForKey = -88;
// Size of a text field in a payload, such as a file name or an account key.
constexpr std::size_t kField = 256;
constexpr std::int32_t kNoSuchFile = -2;
constexpr int kPieceRequest = 14;
// A held piece answer goes out at the latest after this long.
constexpr auto kShuffleHold = std::chrono::milliseconds(5);

// The files a server serves, read again only when their size or time
// changed, so a piece answer does not read a whole file.
class FileCache {
public:
    // False when the file cannot be read (it may have been removed).
    bool read(const std::string& path, const std::string*& bytes)
    {
        // A failed file_size skips last_write_time, which would overwrite the error with its own
        // result.
        std::error_code error;
        const auto size = std::filesystem::file_size(path, error);
        const auto time = error ? std::filesystem::file_time_type{} : std::filesystem::last_write_time(path, error);
        if (error) {
            return false;
        }
        // Map entries do not move when others are added, so the pointer handed out stays good
        // until a later read of the same path reloads it.
        Entry& entry = entries_[path];
        if (!entry.loaded || entry.size != size || entry.time != time) {
            // One read of the whole file: a character at a time, a served
            // archive of a few hundred KB took tens of ms under the
            // sanitizers, enough for the client to give its answer up.
            std::ifstream in(path, std::ios::binary);
            std::string bytes(size, '\0');
            // A file that got shorter since file_size fails here. The entry is left as it was, so
            // the next call tries again.
            if (!in.read(bytes.data(), static_cast<std::streamsize>(size))) {
                return false;
            }
            entry = {true, size, time, std::move(bytes)};
        }
        bytes = &entry.bytes;
        return true;
    }

private:
    struct Entry {
        bool loaded = false;
        std::uintmax_t size = 0;
        std::filesystem::file_time_type time;
        std::string bytes;
    };
    std::map<std::string, Entry> entries_;
};

// An account's key is derived from its id, so any account this server issued
// can be opened without a table.
void deriveKey(const std::uint8_t* id, std::uint8_t* out)
{
    // Each round hashes the secret, the id and the round number into the next 16 key bytes, so the
    // blocks differ; a 128-byte key takes eight rounds.
    for (std::uint8_t i = 0; i < purchase::kPayloadKeySize / 16; ++i) {
        fw::MD5 context;
        fw::MD5::update(context, kKeySecret, sizeof kKeySecret - 1);
        fw::MD5::update(context, id, purchase::kAccountIdSize);
        fw::MD5::update(context, &i, 1);
        fw::MD5::final(context, out + 16 * i);
    }
}

// Gives the packet code the key of an account record (id, then digest) by computing it again from
// the id. Nothing is looked up, so an account issued by another server of this kind works as well.
class DerivedKeys final : public purchase::IPacketEncryptKeyAccess {
public:
    int getPacketKey(const std::uint8_t* record, std::uint8_t* keyOut) override
    {
        std::uint8_t digest[16];
        purchase::accountDigestOf(record, digest);
        // The digest stored behind the id must match the one computed from the record; otherwise
        // the caller gets a zeroed key and -1.
        if (std::memcmp(digest, record + purchase::kAccountIdSize, sizeof digest) != 0) {
            std::memset(keyOut, 0, purchase::kPayloadKeySize);
            return -1;
        }
        deriveKey(record, keyOut);
        return 0;
    }
};

// Writes id, digest and key of the account named by `seed` into 160 bytes.
void putAccount(std::uint8_t* payload, const std::string& seed)
{
    // The id goes in first because both the digest at 16 and the key at 32 are computed from it.
    // The same seed gives the same account.
    const fw::MD5::Digest id = fw::MD5::digest(seed.data(), seed.size());
    std::memcpy(payload, id.data(), purchase::kAccountIdSize);
    purchase::accountDigestOf(payload, payload + 16);
    deriveKey(payload, payload + 32);
}

std::string fieldText(const std::uint8_t* field, std::size_t size)
{
    // strnlen stops at the field's end, so a field filled to its last byte without a terminator is
    // still read within bounds.
    const char* text = reinterpret_cast<const char*>(field);
    return std::string(text, strnlen(text, size));
}

void putText(std::uint8_t* field, std::size_t size, const std::string& text)
{
    // Copies at most size - 1 bytes and writes no terminator: the field must be zeroed beforehand,
    // as handle does for the whole answer. A 40-character version in a 32-byte field is cut to 31.
    std::memcpy(field, text.data(), std::min(text.size(), size - 1));
}

} // namespace

// Holds the sockets, the server thread and the state behind the public class. Its handlers capture
// a plain `this`, so the object must outlive the thread that runs them.
class ServerClientServer::Impl {
public:
    Impl(ServerClientScript script, LogSink log) : script_(std::move(script)), log_(std::move(log)) {}

    ~Impl()
    {
        // The thread must end before any member goes, since its handlers use them all. It is not
        // joinable when no ports were bound and start was not called.
        io_.stop();
        if (thread_.joinable()) {
            thread_.join();
        }
    }

    // Takes all five ports for both UDP and TCP, or none: each step runs only while there is no
    // error, and the first failure closes what was opened so that the caller can try another
    // range.
    bool bind(std::uint16_t first)
    {
        udp_.clear();
        tcp_.clear();
        const auto loopback = asio::ip::address_v4::loopback();
        for (int i = 0; i < kPortCount; ++i) {
            const auto port = static_cast<std::uint16_t>(first + i);
            asio::error_code error;
            auto datagrams = std::make_unique<udp::socket>(io_);
            datagrams->open(udp::v4(), error);
            if (!error) {
                datagrams->bind(udp::endpoint(loopback, port), error);
            }
            auto acceptor = std::make_unique<tcp::acceptor>(io_);
            if (!error) {
                acceptor->open(tcp::v4(), error);
            }
            if (!error) {
                // bind overwrites the error of set_option, so a refused option alone does not
                // reject the port.
                acceptor->set_option(tcp::acceptor::reuse_address(true), error);
                acceptor->bind(tcp::endpoint(loopback, port), error);
            }
            if (!error) {
                acceptor->listen(asio::socket_base::max_listen_connections, error);
            }
            if (error) {
                udp_.clear();
                tcp_.clear();
                return false;
            }
            udp_.push_back(std::move(datagrams));
            tcp_.push_back(std::move(acceptor));
        }
        return true;
    }

    void start()
    {
        // The first receives and accepts are queued before the thread starts, because run returns
        // at once when it has no work.
        for (int i = 0; i < kPortCount; ++i) {
            receiveDatagram(i);
            accept(i);
        }
        thread_ = std::thread([this] { io_.run(); });
    }

    void setScript(ServerClientScript script)
    {
        // Keys and a token that requests put into the old script go with it. The recorded commands
        // and the count of issued accounts stay.
        std::lock_guard lock(mutex_);
        script_ = std::move(script);
        dropped_ = 0;
    }

    std::vector<int> commands() const
    {
        std::lock_guard lock(mutex_);
        return commands_;
    }

    Packet lastRequest(int command) const
    {
        // Requests are recorded before the drop check, so one that got no answer can be read here
        // too.
        std::lock_guard lock(mutex_);
        const auto found = last_.find(command);
        return found != last_.end() ? found->second : Packet{};
    }

private:
    // Target of one pending receive. The handler shares ownership, which keeps buffer and sender
    // alive until the receive completes.
    struct Datagrams {
        std::array<std::uint8_t, purchase::kPacketMaxSize> buffer{};
        udp::endpoint sender;
    };

    struct Held {
        // An index into udp_, not a port number.
        int port;
        udp::endpoint to;
        Packet answer;
    };

    // One accepted stream and its read buffers. Only the pending handlers own it, so a handler
    // that returns without queuing another step closes the socket.
    struct Connection {
        explicit Connection(tcp::socket s) : socket(std::move(s)) {}
        tcp::socket socket;
        std::array<std::uint8_t, 4> prefix{};
        Packet body;
    };

    // The answers to one request in sending order (none when it is dropped or
    // does not open); `stray`, when asked for, gets the answer's copy with
    // kStrayStatus.
    std::vector<Packet> handle(const std::uint8_t* data, std::size_t size, Packet* stray, bool* holdBack = nullptr)
    {
        if (size > purchase::kPacketMaxSize) {
            return {};
        }
        // openPacket works on a writable buffer, so it gets a copy, which is then kept as the
        // opened request.
        Packet request(data, data + size);
        if (purchase::openPacket(request.data(), size, &keys_) != 0) {
            log("?");
            return {};
        }
        const int command = static_cast<int>(be::get32(request.data() + purchase::packet_offset::kCommand));
        // Held until the return, because writePayload also changes the script, for instance when a
        // key is linked.
        std::lock_guard lock(mutex_);
        commands_.push_back(command);
        last_[command] = request;
        log(std::to_string(command));
        // With drop 2, the first two requests that open are recorded and logged but not answered,
        // and the third is. Packets that do not open are not counted.
        if (dropped_ < script_.drop) {
            ++dropped_;
            return {};
        }
        // Starts at full size and zeroed, so unwritten fields read as empty text or zero; seal
        // cuts it to its real length.
        Packet answer(purchase::kPacketMaxSize, 0);
        // An answer's code is the request's plus one: 14 is answered by 15.
        be::put32(answer.data() + purchase::packet_offset::kCommand, static_cast<std::uint32_t>(command + 1));
        const bool accountRequest = command == 6 || command == 68;
        if (!accountRequest) {
            // The answer repeats the id and digest of the asking account. The two account
            // requests, 6 and 68, leave this record zeroed and carry the new account in the
            // payload.
            std::memcpy(answer.data() + purchase::packet_offset::kAccountRecord,
                        request.data() + purchase::packet_offset::kAccountRecord, 32);
        }
        std::int32_t status = writePayload(command, request.data() + purchase::packet_offset::kPayload,
                                           answer.data() + purchase::packet_offset::kPayload);
        // Replaces just the status. writePayload has already run, so a key is still linked or a
        // token stored under a scripted failure.
        if (const auto found = script_.statuses.find(command); found != script_.statuses.end()) {
            status = found->second;
        }
        be::put32(answer.data() + purchase::packet_offset::kResult, static_cast<std::uint32_t>(status));
        std::vector<Packet> answers;
        if (script_.otherFirst) {
            // Copied before sealing, as the command and status must be changed in the plain
            // packet. For request 8 this one says 11 and the real answer 9.
            Packet other = answer;
            be::put32(other.data() + purchase::packet_offset::kCommand, static_cast<std::uint32_t>(command + 3));
            be::put32(other.data() + purchase::packet_offset::kResult, static_cast<std::uint32_t>(kStrayStatus));
            answers.push_back(seal(other));
        }
        // Stream connections pass no `stray`, so this applies to datagrams alone.
        if (stray != nullptr && script_.stray) {
            Packet copy = answer;
            be::put32(copy.data() + purchase::packet_offset::kResult, static_cast<std::uint32_t>(kStrayStatus));
            *stray = seal(copy);
        }
        answers.push_back(seal(answer));
        if (command == kPieceRequest) {
            if (script_.duplicate) {
                // Repeats the sealed packet byte for byte.
                answers.push_back(answers.back());
            }
            // The index follows the 256-byte name field, where writePiece reads it too.
            const std::uint32_t index = be::get32(request.data() + purchase::packet_offset::kPayload + 256);
            // Index 0 is held and goes out after the answer for index 1; the caller does the
            // holding.
            if (holdBack != nullptr && script_.shuffle && index % 2 == 0) {
                *holdBack = true;
            }
        }
        return answers;
    }

    Packet seal(Packet packet)
    {
        // Takes its own copy of the packet, so the caller's stays unsealed. A length of zero or
        // less from sealPacket gives an empty packet.
        const int length = purchase::sealPacket(packet.data(), &keys_);
        packet.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
        return packet;
    }

    // The answer's payload for `command`; the status it carries.
    std::int32_t writePayload(int command, const std::uint8_t* in, std::uint8_t* out)
    {
        switch (command) {
        case 6:
        case 68:
            // The counter makes each account of this server differ, and the process id keeps
            // servers in parallel test processes apart.
            putAccount(out, "issued " + std::to_string(++issued_) + " " + std::to_string(getpid()));
            return 0;
        case 8: {
            // Four version fields of 32 bytes fill 0 to 127, the store address takes 128 to 383,
            // and the time follows at 384.
            for (std::size_t i = 0; i < 4; ++i) {
                putText(out + 32 * i, 32, script_.versions[i]);
            }
            putText(out + 128, kField, script_.store);
            be::put64(out + 384, static_cast<std::uint64_t>(script_.time));
            return 0;
        }
        case 70:
            // A linked key is listed from now on.
            script_.keys.push_back(fieldText(in, kField));
            return 0;
        case 72: {
            const std::string key = fieldText(in, kField);
            // Removes every copy of the key, and also answers 0 when there was none. From then on
            // 74 finds the key only if it is among the owned ones.
            script_.keys.erase(std::remove(script_.keys.begin(), script_.keys.end(), key), script_.keys.end());
            return 0;
        }
        case 74: {
            const std::string key = fieldText(in, kField);
            const bool listed = std::find(script_.keys.begin(), script_.keys.end(), key) != script_.keys.end();
            if (!listed && std::find(script_.owned.begin(), script_.owned.end(), key) == script_.owned.end()) {
                return kNoAccountForKey;
            }
            // The seed is "key " and the key's text, so a test gets the same account from
            // accountFor with that seed.
            putAccount(out, "key " + key);
            return 0;
        }
        case 76:
            // The answer has room for four keys, 4 * 256 = 1024 bytes; further ones are left out.
            for (std::size_t i = 0; i < script_.keys.size() && i < 4; ++i) {
                putText(out + kField * i, kField, script_.keys[i]);
            }
            return 0;
        case 10:
            try {
                // The pattern must match the whole name, and the first match in the map's name
                // order is given. A malformed pattern throws regex_error and counts as no match.
                const std::regex pattern(fieldText(in, 128));
                for (const auto& file : script_.files) {
                    if (std::regex_match(file.first, pattern)) {
                        putText(out, kField, file.first);
                        return 0;
                    }
                }
            } catch (const std::regex_error&) {
            }
            return kNoSuchFile;
        case 12: {
            const std::string* bytes = nullptr;
            const auto found = script_.files.find(fieldText(in, kField));
            if (found == script_.files.end() || !files_.read(found->second, bytes)) {
                return kNoSuchFile;
            }
            // A scripted size replaces the real one, but the file must still exist and be readable
            // to get this far.
            be::put64(out,
                      static_cast<std::uint64_t>(script_.fileSize.value_or(static_cast<std::int64_t>(bytes->size()))));
            return 0;
        }
        case kPieceRequest:
            return writePiece(in, out);
        case 82:
            // The text begins four bytes into the payload. It is given back by 84 until another 82
            // or a new script replaces it.
            script_.token = fieldText(in + 4, 1304);
            return 0;
        case 84:
            // At most 1301 characters fit, as putText leaves the last byte zero.
            putText(out, 1302, script_.token);
            return 0;
        default:
            // Other commands succeed with an empty payload, unless the script sets a status for
            // them.
            return 0;
        }
    }

    // Answer 15: data length, index, base offset, MD5, data.
    std::int32_t writePiece(const std::uint8_t* in, std::uint8_t* out)
    {
        const std::string* bytes = nullptr;
        const auto found = script_.files.find(fieldText(in, kField));
        if (found == script_.files.end() || !files_.read(found->second, bytes)) {
            return kNoSuchFile;
        }
        // The request holds the name at 0, the index at 256, the length at 260, the offset at 264
        // and eight more bytes at 272, which go back unchanged.
        const std::uint32_t index = be::get32(in + 256);
        // Caps a piece at 1024 bytes, whatever length was asked for.
        const std::uint32_t length = std::min<std::uint32_t>(be::get32(in + 260), 1024);
        const std::uint64_t offset = be::get64(in + 264);
        // substr throws when it starts past the end, so the offset is clamped. In a 3000-byte
        // file, offset 2048 with length 1024 gives 952 bytes, and offset 5000 gives none.
        const std::size_t from = std::min<std::uint64_t>(offset, bytes->size());
        const std::string data = bytes->substr(from, length);
        be::put32(out, static_cast<std::uint32_t>(data.size()));
        be::put32(out + 4, index);
        std::memcpy(out + 8, in + 272, 8);
        // Computed before the damage below, so a damaged piece no longer matches its MD5.
        const fw::MD5::Digest digest = fw::MD5::digest(data.data(), data.size());
        std::memcpy(out + 16, digest.data(), digest.size());
        std::memcpy(out + 32, data.data(), data.size());
        // Pieces are counted only while corruptFirst is set. An empty first piece uses up the
        // count without being damaged.
        if (script_.corruptFirst && piecesAnswered_++ == 0 && !data.empty()) {
            out[32] ^= 0xFF;
        }
        return 0;
    }

    void log(const std::string& line)
    {
        // Calling an empty std::function would throw. The sink runs on the server thread, and for
        // command lines with mutex_ held, so it must not call setScript, commands or lastRequest.
        if (log_) {
            log_(line);
        }
    }

    // Keeps one receive pending on a port: the handler answers the datagram and then queues the
    // next receive. An error ends the receiving on that port.
    void receiveDatagram(int index)
    {
        auto state = std::make_shared<Datagrams>();
        udp_[index]->async_receive_from(
            asio::buffer(state->buffer), state->sender,
            [this, index, state](const asio::error_code& error, std::size_t size) {
                if (error) {
                    return;
                }
                Packet stray;
                bool holdBack = false;
                const std::vector<Packet> answers = handle(state->buffer.data(), size, &stray, &holdBack);
                asio::error_code ignored;
                if (!stray.empty()) {
                    // Sent from the neighbouring port, with index 4 wrapping to 0, so the client
                    // can tell it from the real answer by its sender.
                    udp_[(index + 1) % kPortCount]->send_to(asio::buffer(stray), state->sender, 0, ignored);
                }
                if (holdBack) {
                    hold(index, state->sender, answers);
                } else {
                    for (const Packet& answer : answers) {
                        udp_[index]->send_to(asio::buffer(answer), state->sender, 0, ignored);
                    }
                    if (!answers.empty()) {
                        // Held answers follow the one just sent, which makes the swapped order. A
                        // request without an answer does not release them.
                        sendHeld();
                    }
                }
                receiveDatagram(index);
            });
    }

    // Held answers wait for the next answer sent, or the hold's end (all on
    // the server's one thread).
    void hold(int index, const udp::endpoint& to, const std::vector<Packet>& answers)
    {
        for (const Packet& answer : answers) {
            held_.push_back({index, to, answer});
        }
        // The handler owns its timer, which would otherwise be destroyed on return and cancel the
        // wait. If an answer has released the held ones earlier, the timer finds an empty list or
        // sends newer ones ahead of their own time.
        auto timer = std::make_shared<asio::steady_timer>(io_, kShuffleHold);
        timer->async_wait([this, timer](const asio::error_code& error) {
            if (!error) {
                sendHeld();
            }
        });
    }

    void sendHeld()
    {
        asio::error_code ignored;
        for (const Held& held : held_) {
            // Goes out of the port that received the request, the sender the client expects.
            udp_[held.port]->send_to(asio::buffer(held.answer), held.to, 0, ignored);
        }
        held_.clear();
    }

    void accept(int index)
    {
        tcp_[index]->async_accept([this, index](const asio::error_code& error, tcp::socket socket) {
            if (error) {
                return;
            }
            readRequest(std::make_shared<Connection>(std::move(socket)));
            // Queues the next accept, so one port can serve several connections at a time.
            accept(index);
        });
    }

    void readRequest(const std::shared_ptr<Connection>& connection)
    {
        // A request on a stream is a 4-byte big-endian length and then that many bytes. A length
        // above kPacketMaxSize ends the connection before any memory is taken for it.
        asio::async_read(connection->socket, asio::buffer(connection->prefix),
                         [this, connection](const asio::error_code& error, std::size_t) {
                             const std::uint32_t length = be::get32(connection->prefix.data());
                             if (error || length > purchase::kPacketMaxSize) {
                                 return;
                             }
                             connection->body.assign(length, 0);
                             asio::async_read(connection->socket, asio::buffer(connection->body),
                                              [this, connection](const asio::error_code& bodyError, std::size_t) {
                                                  if (!bodyError) {
                                                      answerStream(connection);
                                                  }
                                              });
                         });
    }

    void answerStream(const std::shared_ptr<Connection>& connection)
    {
        const std::vector<Packet> answers = handle(connection->body.data(), connection->body.size(), nullptr);
        if (answers.empty()) {
            // Without an answer the connection stays open and waits for the next request, so the
            // client sees silence rather than a close.
            readRequest(connection);
            return;
        }
        auto bytes = std::make_shared<Packet>();
        std::uint32_t announce = 0;
        {
            std::lock_guard lock(mutex_);
            // handle has released the mutex by now, so the value is copied under a new lock.
            announce = script_.announce;
        }
        if (announce != 0) {
            // A length the client must refuse before it reads anything more.
            bytes->resize(4);
            be::put32(bytes->data(), announce);
            bytes->resize(4 + 64, 0xEE);
        } else {
            for (const Packet& answer : answers) {
                std::uint8_t prefix[4];
                // Each answer gets its own length prefix, and all go out in one write, which keeps
                // their order.
                be::put32(prefix, static_cast<std::uint32_t>(answer.size()));
                bytes->insert(bytes->end(), prefix, prefix + 4);
                bytes->insert(bytes->end(), answer.begin(), answer.end());
            }
        }
        // The handler holds `bytes`, as async_write does not copy its buffer. The next request is
        // read only after the write has finished.
        asio::async_write(connection->socket, asio::buffer(*bytes),
                          [this, connection, bytes](const asio::error_code& error, std::size_t) {
                              if (!error) {
                                  readRequest(connection);
                              }
                          });
    }

    // Declared first and so destroyed last, after the sockets and acceptors that refer to it.
    asio::io_context io_;
    std::vector<std::unique_ptr<udp::socket>> udp_;
    std::vector<std::unique_ptr<tcp::acceptor>> tcp_;
    std::thread thread_;
    DerivedKeys keys_;

    mutable std::mutex mutex_; // guards what follows
    // Not just input: linked and unlinked keys and the stored token change it while the server
    // runs.
    ServerClientScript script_;
    LogSink log_;
    std::vector<int> commands_;
    std::map<int, Packet> last_;
    int dropped_ = 0;
    int issued_ = 0;
    int piecesAnswered_ = 0;
    FileCache files_;
    std::vector<Held> held_; // the server thread's only
};

ServerClientServer::ServerClientServer(ServerClientScript script, LogSink log)
    : impl_(std::make_unique<Impl>(std::move(script), std::move(log)))
{
    // Candidates spread by process id, so parallel tests rarely collide.
    constexpr int kAttempts = 64;
    for (int attempt = 0; attempt < kAttempts && port_ == 0; ++attempt) {
        // Keeps the first port between 20000 and 59999, so the fifth is at most 60003. Process id
        // 1000 tries 31000 first, then 31977.
        const auto first = static_cast<std::uint16_t>(20000 + (getpid() * 131 + attempt * 977) % 40000);
        if (impl_->bind(first)) {
            port_ = first;
        }
    }
    // port_ stays 0 when every attempt failed; no thread is started then, and ok() is false.
    if (port_ != 0) {
        impl_->start();
    }
}

// Defined here because unique_ptr needs the complete Impl to delete it.
ServerClientServer::~ServerClientServer() = default;

std::string ServerClientServer::address() const
{
    return "127.0.0.1:" + std::to_string(port_);
}

void ServerClientServer::setScript(ServerClientScript script)
{
    impl_->setScript(std::move(script));
}

purchase::AccountRecord ServerClientServer::accountFor(const std::string& seed)
{
    // Room for the id (16), the digest (16) and the key (128), in the layout putAccount writes.
    std::uint8_t payload[160];
    putAccount(payload, seed);
    purchase::AccountRecord record{};
    std::memcpy(record.accountId, payload, purchase::kAccountIdSize);
    std::memcpy(record.accountDigest, payload + 16, 16);
    std::memcpy(record.keyData, payload + 32, purchase::kPayloadKeySize);
    return record;
}

std::vector<int> ServerClientServer::commands() const
{
    return impl_->commands();
}

std::vector<std::uint8_t> ServerClientServer::lastRequest(int command) const
{
    return impl_->lastRequest(command);
}

} // namespace dravel::test::net
