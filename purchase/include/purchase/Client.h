#pragma once
// The library's one client object and the payload-key provider that packet
// sealing asks for an account's key.
//
// Only the client's account record, payload key, started mark, store access,
// account file path and request call pattern live here. The session itself
// (worker thread, packet exchange with the server, downloads) plugs in through
// Client::setRequestExchange; until it does, every request fails with
// kErrorNoExchange and says so in the log.
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "purchase/Clock.h"

namespace purchase {

// Bytes 0-15 of an account record are the account id, bytes 16-31 its second
// half; packets carry the whole record in their header.
inline constexpr std::size_t kAccountIdSize = 16;
inline constexpr std::size_t kAccountRecordSize = 32;
inline constexpr std::size_t kPayloadKeySize = 128;
using AccountRecord = std::array<std::uint8_t, kAccountRecordSize>;
using PayloadKey = std::array<std::uint8_t, kPayloadKeySize>;

// Supplies the key that encrypts a packet's payload.
class IPacketEncryptKeyAccess {
public:
    // `accountRecord` is the packet's 32-byte account record, `keyOut` receives
    // kPayloadKeySize bytes. 0, or negative when the account is not known
    // (the output is then all zero).
    virtual int getPacketKey(const std::uint8_t* accountRecord, std::uint8_t* keyOut) = 0;
    virtual ~IPacketEncryptKeyAccess() = default;
};

// The process-wide provider; null until one is registered. The client
// registers itself at start-up; tests may register their own.
void registerPacketEncryptKeyAccess(IPacketEncryptKeyAccess* provider);
IPacketEncryptKeyAccess* packetEncryptKeyAccess();

// Progress of one file operation of the client; the caller clears it before
// each new operation.
struct FileTransferProgress {
    std::int64_t bytesDone = 0;
    std::int64_t bytesTotal = 0;
};

// Where the file operations work. Stand-in: the client session's file
// service plugs in here; until it does, `server` is a local folder standing
// for the server's file list.
struct FileServiceFolders {
    std::string server;   // files findFile matches and downloadFile copies
    std::string download; // the one folder downloads are written to
    std::string install;  // where extractFile unpacks an archive
};

class Client final : public IPacketEncryptKeyAccess {
public:
    // Request results besides the request's own.
    static constexpr int kErrorBusy = -10;
    static constexpr int kErrorNotStarted = -33;
    // No session is plugged in to carry the request to the server.
    static constexpr int kErrorNoExchange = -34;

    // Carries one request to the server and returns its result (positive done,
    // negative failure). Called on the polling thread.
    using RequestExchange = std::function<int(int command, std::span<const std::uint8_t> payload)>;
    // Receives each log line of the client.
    using LogSink = std::function<void(const char* text)>;

    // Where the account file lives: "<dataRoot>/system/account.<host>.dat",
    // or "..._<port>.dat" when `serverAddress` ("host[:port]") names a port
    // other than 0 and the default one.
    static constexpr std::uint16_t kDefaultPort = 51515;
    static constexpr std::size_t kPathCapacity = 1024;

    Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    // The library's one client.
    static Client& instance();

    // Library start-up: starts the clock (epoch and monotonic base) and
    // registers this client as the payload-key provider.
    void start();

    Clock& clock() { return clock_; }

    // Set by the host once start-up has finished, cleared at shutdown.
    void setStarted(bool started);
    bool isStarted() const;

    void setLogSink(LogSink sink);
    void log(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // The account this session uses and its payload key.
    void setAccount(const AccountRecord& record, const PayloadKey& key);
    AccountRecord accountRecord() const;
    // Zeroes the account record and its key.
    void clearAccountState();

    // IPacketEncryptKeyAccess: the account's key when the record's account id
    // is this client's, else "********************* ERROR\n", zeros and -1.
    int getPacketKey(const std::uint8_t* accountRecord, std::uint8_t* keyOut) override;

    void setAccountFileSettings(std::string dataRoot, std::string serverAddress);
    // Writes the account file path (at most kPathCapacity - 1 bytes and a
    // terminator) into `path`.
    void getAccountFilePath(char (&path)[kPathCapacity]) const;

    // The store platform the build runs on: an index into the platform-name
    // table, and whether the store access is the DMM one.
    void setStoreAccess(int platformIndex, bool dmm);
    int storePlatformIndex() const;
    bool hasDmmStoreAccess() const;

    void setRequestExchange(RequestExchange exchange);
    // Whether the client can serve requests: 1 once a server session is
    // plugged in, kErrorNoExchange while none is (it cannot become ready).
    int readiness() const;
    // One step of the request pattern: kErrorNotStarted while the library is
    // not started; kErrorBusy while a request with another command runs; the
    // first call queues `payload` and returns 0; later calls hand it to the
    // exchange and return 0 while that reports 0, then its result, which frees
    // the client for the next request.
    int pollRequest(int command, std::span<const std::uint8_t> payload);
    // Drops the queued or running request; the client is idle afterwards.
    void abandonRequest();

    // --- command state -------------------------------------------------------------
    // The command of the running request; -1 while idle.
    int runningCommand() const;
    // Requests waiting to be handed to the server: 1 from a request's first
    // poll until the next one hands it over, else 0.
    int queuedCount() const;
    // True while the exchange carries a request.
    bool isBusy() const;
    // The last failure a request ended with; 0 before any.
    int lastError() const;

    // --- file operations --------------------------------------------------------
    // Resumable steps, called until they answer: 0 while running, positive
    // when done, negative on failure. One file operation runs at a time.
    static constexpr std::size_t kFoundNameCapacity = 256;
    static constexpr int kErrorCancelled = -35;
    static constexpr int kErrorNoFile = -36; // nothing on the server matches
    static constexpr int kErrorFileIo = -37; // a download could not be read or written
    static constexpr int kErrorNoFileService = -38;

    void setFileServiceFolders(FileServiceFolders folders);
    // Writes the first server file name (in name order) that the regular
    // expression `pattern` matches whole into `name` (at most `capacity` - 1
    // bytes and a terminator).
    int findFile(char* name, std::size_t capacity, const char* pattern);
    // Copies the server file `name` into the download folder, a piece per
    // step, with bytes done and total in `progress`.
    int downloadFile(const char* name, FileTransferProgress* progress);
    // Unpacks the downloaded archive `name` into the install folder.
    int extractFile(const char* name, FileTransferProgress* progress);
    // The running file operation fails with kErrorCancelled at its next step.
    void requestCancel();

    // --- random ids ---------------------------------------------------------------
    // Stand-in: the session plugs in here; its start-up draws the seed from
    // the system's random source and its requests are numbered with these
    // ids. Until then the seed is 0 unless set.
    // A non-negative 31-bit number: the call counter is incremented, then the
    // first 4 bytes (little-endian) of the MD5 over the time in seconds (8
    // bytes), the seed (4) and the counter (4), all little-endian, bit 31
    // cleared.
    int nextRandomId();
    // Also restarts the counter, so that a sequence repeats.
    void setRandomSeed(std::uint32_t seed);
    // The seconds nextRandomId reads; the system clock unless set, so that
    // tests and screenshots repeat. An empty source restores the system clock.
    using SecondsSource = std::function<std::int64_t()>;
    void setRandomClock(SecondsSource source);

private:
    static constexpr int kIdle = -1;

    Clock clock_;
    std::atomic<bool> started_{false};
    mutable std::mutex mutex_; // guards everything below
    LogSink logSink_;
    AccountRecord account_{};
    PayloadKey payloadKey_{};
    std::string dataRoot_;
    std::string serverAddress_;
    int storePlatformIndex_;
    bool dmmStoreAccess_ = false;
    RequestExchange exchange_;
    int runningCommand_ = kIdle;
    bool requestQueued_ = false;
    std::atomic<bool> exchanging_{false};
    int lastError_ = 0;
    std::vector<std::uint8_t> queuedPayload_;

    // File operations (ClientFiles.cpp); fileMutex_ guards what follows it.
    int startDownload(const std::string& name);
    void abandonDownload();
    std::atomic<bool> cancelRequested_{false};
    std::mutex fileMutex_;
    FileServiceFolders fileFolders_;
    // The download in progress: its name, descriptors (-1 when closed) and
    // bytes; the name is empty while none runs.
    std::string downloadName_;
    int downloadSource_ = -1;
    int downloadTarget_ = -1;
    std::int64_t downloadDone_ = 0;
    std::int64_t downloadTotal_ = 0;

    // Random ids (ClientRandomId.cpp); randomMutex_ guards what follows it.
    std::mutex randomMutex_;
    std::uint32_t randomSeed_ = 0;
    std::uint32_t idCounter_ = 0;
    SecondsSource randomClock_;
};

} // namespace purchase
