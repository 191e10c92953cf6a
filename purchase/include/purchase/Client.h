#pragma once
// The library's one client: the session with the server-client server.
//
// Sections: the account record and the key lookup; the client's start-up and
// local files (ClientStartup.cpp, ClientLocalFiles.cpp, ClientAccountFile.cpp);
// the worker and its task queue (ClientWorker.cpp); the request exchange over
// datagrams or a stream (ClientExchange.cpp, ClientTransport.cpp); the
// operations callers poll (ClientOperations.cpp, ClientOperationsNamed.cpp);
// the file operations and the random ids.
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>

#include "purchase/Address.h"
#include "purchase/Archive.h"
#include "purchase/Clock.h"
#include "purchase/Packet.h"

namespace tvnsock {
class Socket;
}

namespace purchase {

class IPurchaseApplication;

namespace session {
class TaskQueue;
}

inline constexpr std::size_t kAccountIdSize = 16;
inline constexpr std::size_t kPayloadKeySize = 128;

// The session's account, in memory and in the account file byte for byte.
struct AccountRecord {
    std::uint8_t keyData[kPayloadKeySize]; // encrypts this account's packets
    std::uint8_t accountId[kAccountIdSize];
    std::uint8_t accountDigest[16]; // MD5 of accountId and the account check text
    std::uint8_t extra[4];          // sent with the version check as stored
    std::uint8_t reserved[4];
};
inline constexpr std::size_t kAccountRecordSize = 168;
static_assert(sizeof(AccountRecord) == kAccountRecordSize);

// Absent: the id and the digest are all zero.
bool isAccountAbsent(const AccountRecord& record);
// Present, and its digest is the MD5 of its id and the account check text.
bool checkAccountRecord(const AccountRecord& record);
// The digest a record with `accountId` must carry.
void accountDigestOf(const std::uint8_t accountId[kAccountIdSize], std::uint8_t out[16]);

// Supplies the key that encrypts a packet's payload.
class IPacketEncryptKeyAccess {
public:
    // `accountRecord` is the packet's 32 header bytes from offset 32 (account
    // id, then its digest), `keyOut` receives kPayloadKeySize bytes. 0, or
    // negative when the account is not known (the output is then all zero).
    virtual int getPacketKey(const std::uint8_t* accountRecord, std::uint8_t* keyOut) = 0;
    virtual ~IPacketEncryptKeyAccess() = default;
};

// The process-wide provider; null until one is registered. The host registers
// the client before start-up; tests may register their own.
void registerPacketEncryptKeyAccess(IPacketEncryptKeyAccess* provider);
IPacketEncryptKeyAccess* packetEncryptKeyAccess();

// Progress of a download or an unpack, as the caller's copy holds it
// (kProgressRecordSize bytes). During a download: bytes present locally, the
// size the server announced, 1 once complete, 1 once the size is known.
// During unpacking: the current entry's bytes and size, 0, the entry count
// and the archiver's error text.
#pragma pack(push, 4)
struct FileTransferProgress {
    std::int64_t bytesDone = 0;
    std::int64_t bytesTotal = 0;
    std::int32_t finished = 0;
    std::int32_t sizeKnown = 0;
    char text[124] = {};
};
#pragma pack(pop)
inline constexpr std::size_t kProgressRecordSize = 148;
static_assert(sizeof(FileTransferProgress) == kProgressRecordSize);

class Client final : public FileArchiver::IExtractEvent, public IPacketEncryptKeyAccess {
public:
    // Results of the session (besides the lower layer's socket codes).
    static constexpr int kErrorNoAnswer = -3;
    static constexpr int kErrorHostUnknown = -4;
    static constexpr int kErrorNoSocket = -5;
    static constexpr int kErrorReceive = -6;
    static constexpr int kErrorNotStarted = -8;
    static constexpr int kErrorBusy = -10;
    static constexpr int kErrorBadAnswer = -11;
    static constexpr int kErrorSend = -12;
    static constexpr int kErrorAccountRefused = -13;
    static constexpr int kErrorAccountWrite = -14;
    static constexpr int kErrorNoAccount = -17;
    static constexpr int kErrorAborted = -22;
    static constexpr int kErrorSessionClosed = -33;
    static constexpr int kErrorNoKeyForAccount = -88;
    static constexpr int kErrorTooManyValues = -77;
    static constexpr int kErrorEnvironmentRefused = -157;

    static constexpr std::uint16_t kDefaultPort = 51515;
    static constexpr std::size_t kPathCapacity = 1024;
    static constexpr std::size_t kVersionSize = 32;
    static constexpr int kNoOperation = -1;

    Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;
    ~Client() override;

    // The library's one client.
    static Client& instance();

    // --- start-up and stop ------------------------------------------------------
    // Start-up with the application's folders, server and identity; a second
    // call after a finished start-up changes nothing.
    void initialize(IPurchaseApplication* application);
    // Ends the worker (asking it every 10 ms, giving up after 20 s with a log
    // line), then closes the connection. Nothing when not started.
    void stop();
    bool isStarted() const { return started_.load(std::memory_order_acquire); }
    // Whether the worker thread has left its loop (true before start-up).
    bool isWorkerFinished() const { return workerFinished_.load(std::memory_order_acquire); }
    // Whether the short account request is used (the identity rule).
    bool usesShortAccountRequest() const { return shortAccountRequest_.load(std::memory_order_acquire); }

    Clock& clock() { return clock_; }
    // Through the log sink when one is set, else the application's log, or
    // the console before there is one.
    void log(const char* format, ...) __attribute__((format(printf, 2, 3)));
    using LogSink = std::function<void(const char* text)>;
    void setLogSink(LogSink sink);

    // --- account ----------------------------------------------------------------
    AccountRecord account() const;
    // Replaces the account in memory only (tests, key adoption).
    void setAccount(const AccountRecord& record);
    // Zeroes the account in memory.
    void clearAccountState();
    // IPacketEncryptKeyAccess: the account's key when the record's account id
    // is this client's, else "********************* ERROR\n", zeros and -1.
    int getPacketKey(const std::uint8_t* accountRecord, std::uint8_t* keyOut) override;
    // "<data>/system/account.<host>.dat", or "..._<port>.dat" for a port
    // other than 0 and the default one; also sets the port base.
    void getAccountFilePath(char (&path)[kPathCapacity]);
    // The account file into the account: 0, or kErrorNotStarted (-8) on any
    // failure (the account unchanged).
    int readUserKeyStorage();
    // The record into the account file, replaced durably: 0 or -8.
    int writeUserKeyStorage(const AccountRecord& record);

    // --- local files ------------------------------------------------------------
    // "<data>/system/version.conf": 0, or -1 cannot open, -2 empty, -3 no
    // memory, -4 read error, -5 does not parse.
    int readVersionConf();
    void writeVersionConf();
    // Puts `text` in front of "<data>/noticeHistory.txt" unless it starts so.
    void prependNoticeHistory(const char* text);
    std::string appVersion() const;
    std::string baseVersion() const;
    std::string osVersion() const;
    std::string noticeVersion() const;
    // Of the last version check: app, base, OS and notice.
    std::array<std::string, 4> serverVersions() const;
    std::string storeUrl() const;

    // --- transport --------------------------------------------------------------
    // Datagrams (false) or a stream (true); a change closes the connection at
    // the next exchange.
    void setTcpMode(bool tcp);
    bool tcpMode() const { return tcpMode_.load(std::memory_order_acquire); }
    // Set by a change of mode until the next exchange closes the connection.
    bool reconnectNeeded() const { return reconnectNeeded_.load(std::memory_order_acquire); }
    void closeConnection();
    // Multiplies every wait of the exchange (1 in the player; tests shrink it).
    void setWaitScale(double scale);
    // The running exchange or transfer ends with kErrorAborted; every
    // operation clears the request when it starts.
    void requestAbort() { abortRequested_.store(true, std::memory_order_release); }

    // --- operations -------------------------------------------------------------
    // Every operation is called again with the same arguments until it answers
    // non-zero: 0 while working, positive when done, negative on failure;
    // kErrorSessionClosed before openSession, kErrorBusy while another one runs.
    int openSession();
    bool isSessionOpen() const { return sessionOpen_.load(std::memory_order_acquire); }
    // The general form: `writeRequest` fills the payload (request()) at the
    // first call, `readAnswer` reads it (response()) before the session is
    // released; the result is the task's.
    int runTask(int code, const std::function<void()>& writeRequest, const std::function<void()>& readAnswer);
    // Version check (8); `*status` 3, 2, 1, 4 or 0.
    int getStoreUrl(int* status);
    // Named values (54); kErrorTooManyValues above 24 items.
    int sendNamedValues(const char* const* names, const int* values, int count);
    int linkAccountKey(const char* key);
    int unlinkAccountKey(const char* key);
    // -88 from the server is an answer: 1 with *linked false.
    int findAccountKey(const char* key, bool* linked);
    // Moves the session to the account the key belongs to.
    int registerAccountKey(const char* key);
    // At most min(count, 4) keys of 256 bytes each into keys[]; their number.
    int listAccountKeys(char** keys, int count);
    int storeRefreshToken(const char* token);
    int loadRefreshToken(char* destination, int length);
    int registerProfile(const char* name, const char* country, const char* userId);
    int checkEnvironment();

    // The request and response packets (kPacketMaxSize bytes each) that
    // runTask's callbacks fill and read.
    std::uint8_t* request() { return request_.data(); }
    const std::uint8_t* response() const { return response_.data(); }

    // --- operation state (read by the root frame) -------------------------------
    // The code of the operation in progress, kNoOperation when none.
    int currentOperation() const { return currentOperation_.load(std::memory_order_acquire); }
    int queuedCount() const;
    bool isWorkerBusy() const { return workerBusy_.load(std::memory_order_acquire); }
    int taskResult() const { return taskResult_.load(std::memory_order_acquire); }
    // Drops the operation in progress when its code is `code` and no task is
    // queued or running, so its next call starts anew; whether it did.
    bool abandonOperation(int code);

    // --- store access -----------------------------------------------------------
    // The store platform the build runs on: an index into the platform-name
    // table, and whether the store access is the DMM one.
    void setStoreAccess(int platformIndex, bool dmm);
    int storePlatformIndex() const;
    bool hasDmmStoreAccess() const;

    // --- file search, download and unpacking ------------------------------------
    // Polled like the operations; the download and the unpack count as
    // operation 12 and copy the progress into `progress` on every call.
    static constexpr std::size_t kFoundNameCapacity = 256;
    static constexpr std::size_t kPatternSize = 128;
    static constexpr int kChunkDataSize = 4096;
    static constexpr int kErrorNoArchiveName = -19; // the server name gives no local archive
    static constexpr int kErrorLocalFile = -14;     // a local file cannot be opened, written or cleaned away
    static constexpr int kErrorUnpackFirst = -48;   // the archiver's -1 .. -9 become -48 .. -56
    static constexpr int kErrorUnpackOther = -57;

    // Operation 10: the name of the server file that `pattern` (at most 128
    // bytes) matches, into `name` (at most min(capacity - 1, 255) bytes).
    int findFile(char* name, std::size_t capacity, const char* pattern);
    // Operation 12: the server file `name` into "<data>/tmp", continuing a
    // partial file; positive once complete, never before the second
    // wall-clock second after the start.
    int downloadFile(const char* name, FileTransferProgress* progress);
    // The archive downloadFile stored for `name` into the patch root (a name
    // containing "personal", which also takes the server's app version) or
    // its "append" folder.
    int unpackDownloadedFile(const char* name, FileTransferProgress* progress);
    // "<data>/tmp/<the name's last folder>.dat": 0, or -1 without two '/'
    // (the first character aside) or with an unsafe folder name.
    int getLocalArchivePath(const char* name, char (&out)[kPathCapacity]) const;
    // FileArchiver::IExtractEvent: the unpack's progress (worker thread).
    void onProgress(const FileArchiver::Progress& progress) override;

    // --- random ids ---------------------------------------------------------------
    // A non-negative 31-bit number: the call counter is incremented, then the
    // first 4 bytes (little-endian) of the MD5 over the time in seconds (8
    // bytes), the seed (4) and the counter (4), all little-endian, bit 31
    // cleared. Start-up draws the seed from the system's random source.
    int nextRandomId();
    // Also restarts the counter, so that a sequence repeats.
    void setRandomSeed(std::uint32_t seed);
    // The seconds nextRandomId reads; the system clock unless set, so that
    // tests and screenshots repeat. An empty source restores the system clock.
    using SecondsSource = std::function<std::int64_t()>;
    void setRandomClock(SecondsSource source);

private:
    // Start-up and local files.
    std::string dataRoot() const;
    std::string folderOf(void (IPurchaseApplication::*getter)(char*, int)) const;
    void setVersion(char (&field)[kVersionSize], const char* text);

    // Worker.
    void pushTask(int code);
    // Asks the worker to end (the started mark cleared) every 10 ms until it
    // has, at most 20 s (logged), and joins it.
    void joinWorker();
    void runWorker();
    int processTasks();

    // Exchange and transport.
    int exchangeRequest();
    int fetchUserKey(std::uint16_t port);
    int ensureConnected();
    int openSocket();
    int sendRequest(const std::uint8_t* packet, int length, std::uint16_t port);
    int receiveResponse(std::uint8_t* buffer, std::int64_t deadlineNs);
    int awaitAnswer(std::uint8_t* buffer, std::uint16_t port, std::int64_t deadlineNs);
    std::uint16_t portForRequest();
    std::uint32_t scaledMs(std::uint32_t ms) const;
    std::shared_ptr<tvnsock::Socket> currentSocket();

    // Operations: the gates, then the phases of runTask with a reader that
    // turns the task's result into the operation's.
    int gateOperation(int code) const;
    // Phase 0 of every operation: the request cleared with its command, the
    // result pending, the answer code expected and an old abort spent.
    void beginOperation(int code);
    int runOperation(int code, const std::function<void(std::uint8_t* payload)>& writeRequest,
                     const std::function<int(int taskResult, const std::uint8_t* payload)>& readAnswer);

    Clock clock_;
    IPurchaseApplication* application_ = nullptr;
    std::mutex logMutex_;
    LogSink logSink_;
    std::atomic<bool> started_{false};
    std::atomic<bool> workerFinished_{true};
    std::atomic<bool> sessionOpen_{false};
    std::atomic<bool> abortRequested_{false};
    std::atomic<bool> tcpMode_{false};
    std::atomic<bool> reconnectNeeded_{false};
    std::atomic<bool> shortAccountRequest_{true};

    // Worker and its queue of task codes (session::TaskQueue).
    std::thread workerThread_;
    std::unique_ptr<session::TaskQueue> queue_;
    std::atomic<bool> workerBusy_{false};

    // Transport: the socket is the worker's, but the main thread may close it
    // between operations, so the pointer is swapped under socketMutex_.
    std::mutex socketMutex_;
    std::shared_ptr<tvnsock::Socket> socket_;
    bool connected_ = false;
    std::uint16_t connectedPort_ = 0;
    tvnsock::Address serverAddress_;
    std::atomic<std::uint16_t> portBase_{kDefaultPort};
    std::atomic<double> waitScale_{1.0};

    // Packets: filled by the operation before its task is queued, read after
    // taskResult_ became non-zero.
    alignas(16) std::array<std::uint8_t, kPacketMaxSize> request_{};
    alignas(16) std::array<std::uint8_t, kPacketMaxSize> response_{};
    std::atomic<int> expectedResponse_{0};
    std::atomic<int> taskResult_{0};
    std::atomic<int> currentOperation_{kNoOperation};
    int phase_ = 0;

    // Versions, account and store access; guarded by mutex_.
    mutable std::mutex mutex_;
    AccountRecord account_{};
    char appVersion_[kVersionSize] = {};
    char baseVersion_[kVersionSize] = {};
    char osVersion_[kVersionSize] = {};
    char noticeVersion_[kVersionSize] = {};
    char serverVersions_[4][kVersionSize] = {};
    char storeUrl_[256] = {};
    int storePlatformIndex_;
    bool dmmStoreAccess_ = false;

    // Download and unpacking (ClientDownload.cpp, ClientDownloadTask.cpp,
    // ClientPieces.cpp). The worker's tasks 4, 5 and 6.
    void runDownloadTask();
    void runUnpackTask(bool personal);
    int downloadFilePartial(int fileRef, int size, std::int64_t offset);
    int endFileOperation(int result);
    FileTransferProgress progress() const;
    void storeProgress(const FileTransferProgress& progress);
    void copyProgress(FileTransferProgress* out) const;
    void clearProgressHead(FileTransferProgress* out);

    FileArchiver archiver_;
    // Written by the operation before its task is queued, read by the task.
    char downloadName_[kFoundNameCapacity] = {};
    char localArchivePath_[kPathCapacity] = {};
    std::atomic<bool> downloadDone_{false};
    std::int64_t downloadStart_ = 0;
    mutable std::mutex progressLock_; // guards progress_
    FileTransferProgress progress_;
    // The pieces of one downloadFilePartial (the worker's).
    std::array<std::uint8_t, kChunkDataSize> chunkData_{};

    // Random ids (ClientRandomId.cpp); randomMutex_ guards what follows it.
    std::mutex randomMutex_;
    std::uint32_t randomSeed_ = 0;
    std::uint32_t idCounter_ = 0;
    SecondsSource randomClock_;
};

// Start-up of the library's one client (Client::initialize).
void initialize(IPurchaseApplication* application);

} // namespace purchase
