// The client's start-up: identity, seed, clock, folders, worker, port base,
// version texts, old patch folders and the notice history, in that order.
#include <cstdlib>
#include <cstring>
#include <string>

#include "../platform/SystemSource.h"
#include "purchase/Archive.h"
#include "purchase/Client.h"
#include "Client_local.h"
#include "purchase/FileLayer.h"
#include "purchase/IPurchaseApplication.h"

namespace purchase {

namespace {

constexpr int kFolderCapacity = 1024;
constexpr char kNoNoticeVersion[] = "nt_000.000.0000";

} // namespace

void initialize(IPurchaseApplication* application)
{
    Client::instance().initialize(application);
}

// Asks the application for a folder through the given getter. The result is empty without an
// application, and callers take an empty text as no folder. The length is bounded by the buffer,
// so a getter that fills it without a final NUL is still read within bounds.
std::string Client::folderOf(void (IPurchaseApplication::*getter)(char*, int)) const
{
    if (application_ == nullptr) {
        return {};
    }
    char folder[kFolderCapacity] = {};
    (application_->*getter)(folder, kFolderCapacity);
    std::string text(folder, strnlen(folder, sizeof folder));
    // A folder loses its trailing separator before a name is appended.
    if (!text.empty() && (text.back() == '/' || text.back() == '\\')) {
        text.pop_back();
    }
    return text;
}

std::string Client::dataRoot() const
{
    return folderOf(&IPurchaseApplication::getUserDataDirectory);
}

// Replaces a version text under mutex_. The field is zeroed first and at most its size minus one
// is copied, so it stays NUL-terminated and keeps no tail of a longer earlier text.
void Client::setVersion(char (&field)[kVersionSize], const char* text)
{
    std::lock_guard lock(mutex_);
    std::memset(field, 0, sizeof field);
    std::memcpy(field, text, strnlen(text, sizeof field - 1));
}

void Client::initialize(IPurchaseApplication* application)
{
    // This system runs one product, so the maker's table of other products'
    // identifiers is empty: the product's own answer decides.
    shortAccountRequest_.store(application == nullptr || application->isOwnProduct(), std::memory_order_release);
    // A call while the client runs changes nothing but the flag above; application_ keeps its
    // first value.
    if (isStarted()) {
        return;
    }
    // Seeded before the worker exists, because each port choice draws from nextRandomId.
    setRandomSeed(platform::drawRandomSeed());
    application_ = application;
    clock_.setLogSink([this](const char* text) {
        log("%s", text);
        return static_cast<int>(std::strlen(text));
    });
    clock_.start();
    archiver_.setLogSink([this](const char* text) { log("%s", text); });
    archiver_.setListener(this);
    std::memset(request_.data(), 0, kPacketHeaderSize);
    std::memset(response_.data(), 0, kPacketHeaderSize);
    taskResult_.store(0, std::memory_order_release);

    const std::string root = dataRoot();
    char accountPath[kPathCapacity];
    getAccountFilePath(accountPath);
    if (!root.empty()) {
        makeDirectories((root + "/system/version.conf").c_str(), permissionMode());
        makeDirectories(accountPath, permissionMode());
    }

    // After stop the thread has been joined or detached, so a restart creates a new one here.
    if (!workerThread_.joinable()) {
        // Cleared before the thread starts. With a true left from an earlier run, joinWorker would
        // push no waking task and then join a worker still waiting on the queue.
        workerFinished_.store(false, std::memory_order_release);
        workerThread_ = std::thread([this] { runWorker(); });
    }

    char address[session::kStartupAddressCapacity] = {};
    if (application_ != nullptr) {
        application_->getServerAddress(address, session::kStartupAddressCapacity);
    }
    // Only the port is taken here; ensureConnected looks up the host later. A text ending in :9000
    // gives 9000, while one without a port gives 0 and so kDefaultPort.
    const std::uint16_t port = session::splitServerName(address).port;
    portBase_.store(port != 0 ? port : kDefaultPort, std::memory_order_release);

    // Without a readable version file the app version starts from the first one, and the notice
    // version comes from its own file or the fixed text.
    if (readVersionConf() < 0) {
        setVersion(appVersion_, session::kFirstAppVersion);
        std::size_t size = 0;
        // The buffer belongs to this method and is released with std::free. The terminator goes
        // one past the content, so the buffer needs a byte beyond size.
        void* notice = root.empty() ? nullptr : readWholeFile((root + "/system/notice.ver").c_str(), &size, false, 1);
        if (notice != nullptr) {
            // At most the field's 31 characters; a file of NUL bytes reads as
            // an empty text.
            static_cast<char*>(notice)[size] = '\0';
            setVersion(noticeVersion_, static_cast<const char*>(notice));
            std::free(notice);
        } else {
            setVersion(noticeVersion_, kNoNoticeVersion);
        }
    }
    setVersion(osVersion_, platform::kernelVersion().c_str());
    log("** GET OS Version <%s>\n", osVersion().c_str());
    char base[kVersionSize] = {};
    if (application_ != nullptr) {
        application_->getBaseVersion(base, kVersionSize);
    }
    setVersion(baseVersion_, base);
    // Written after the OS and base versions are set, so the file is not saved with the texts of
    // an earlier start.
    writeVersionConf();

    const std::string patchRoot = folderOf(&IPurchaseApplication::getPatchWorkDirectory);
    // A separate archiver without a listener, so removing old folders sends this client no archive
    // callbacks.
    FileArchiver archiver;
    archiver.setLogSink([this](const char* text) { log("%s", text); });
    for (const char* name : {"/patch_tmp2", "/patch_tmp"}) {
        const std::string folder = patchRoot + name;
        // Without an application patchRoot is empty and the path would be /patch_tmp2 at the root
        // of the file system, so nothing is removed then.
        if (application_ != nullptr && isDirectory(folder.c_str())) {
            archiver.removeDirectory(folder.c_str());
        }
    }
    prependNoticeHistory("");
    // Set last, so whoever sees the client started also sees the port base and version texts in
    // place. Until then awaitAnswer returns kErrorAborted.
    started_.store(true, std::memory_order_release);
}

} // namespace purchase
