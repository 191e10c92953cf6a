// The client's version texts and their file "system/version.conf", and the
// notice history "noticeHistory.txt", both under the application's data
// folder and both replaced durably when rewritten.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "purchase/Client.h"
#include "purchase/ConfigReader.h"
#include "purchase/FileLayer.h"
#include "purchase/IPurchaseApplication.h"
#include "purchase/MemoryPool.h"

namespace purchase {

namespace {

// Bounds the whole text including its NUL, so the longest version.conf that gets written has 16383
// bytes.
constexpr std::size_t kVersionConfBuffer = 16 * 1024;

// Closes the descriptor and returns the pool block when the reading ends.
struct ReadState {
    // Negative means nothing is open; 0 is a valid descriptor, hence the >= 0 test in the
    // destructor.
    int descriptor = -1;
    void* block = nullptr;
    ~ReadState()
    {
        if (descriptor >= 0) {
            closeDescriptor(descriptor);
        }
        poolFree(block);
    }
};

} // namespace

// The returned string is built before the lock is released, so the caller owns a copy that later
// version changes do not touch. The other getters work the same way.
std::string Client::appVersion() const
{
    std::lock_guard lock(mutex_);
    return appVersion_;
}

std::string Client::baseVersion() const
{
    std::lock_guard lock(mutex_);
    return baseVersion_;
}

std::string Client::osVersion() const
{
    std::lock_guard lock(mutex_);
    return osVersion_;
}

std::string Client::noticeVersion() const
{
    std::lock_guard lock(mutex_);
    return noticeVersion_;
}

std::array<std::string, 4> Client::serverVersions() const
{
    std::lock_guard lock(mutex_);
    std::array<std::string, 4> versions;
    for (std::size_t i = 0; i < versions.size(); ++i) {
        // The fields are raw bytes copied from the server's answer by getStoreUrl. A text that
        // fills its field has no NUL, so the length is bounded by the field size.
        versions[i].assign(serverVersions_[i], strnlen(serverVersions_[i], kVersionSize));
    }
    return versions;
}

std::string Client::storeUrl() const
{
    std::lock_guard lock(mutex_);
    return storeUrl_;
}

// Returns 0 once the file has been parsed, even if it has no section for this application; the
// versions then keep their values. Negative codes tell the failed step: -1 no folder or file, -2
// empty or not seekable, -3 no memory, -4 cut short, -5 not parsed.
int Client::readVersionConf()
{
    // Without a data folder there are no local files (never the root's).
    if (dataRoot().empty()) {
        return -1;
    }
    const std::string path = dataRoot() + "/system/version.conf";
    ReadState file;
    file.descriptor = openFile(path.c_str(), kOpenReadOnly | kOpenBinary, 0);
    if (file.descriptor < 0) {
        return -1;
    }
    // The size comes from seeking to the end, so the position must go back to the start before the
    // first read.
    const std::int64_t size = seekDescriptor(file.descriptor, 0, kSeekEnd);
    if (size <= 0 || seekDescriptor(file.descriptor, 0, kSeekStart) != 0) {
        return -2;
    }
    file.block = MemoryPool::instance().allocate(size);
    if (file.block == nullptr) {
        return -3;
    }
    auto* text = static_cast<char*>(file.block);
    std::int64_t got = 0;
    // One read may deliver less than asked for. A read of 0 before the full size means the file
    // has become shorter, and a partial text is not parsed.
    while (got < size) {
        const std::int64_t part = readDescriptor(file.descriptor, text + got, static_cast<std::size_t>(size - got));
        if (part <= 0) {
            return -4;
        }
        got += part;
    }
    // The block holds exactly the file's bytes with no NUL behind them, so the size has to go
    // along.
    ConfigDocument* document = createConfigFile(text, static_cast<std::size_t>(size));
    if (document == nullptr) {
        return -5;
    }
    // writeVersionConf picks the section name in the same way; the two must agree or the written
    // versions are not found again.
    const char* section = application_ != nullptr ? application_->getApplicationId() : "test";
    if (document->findElement(section) != nullptr) {
        log("found %s\n", section);
        const auto take = [&](char(&field)[kVersionSize], const char* key) {
            const char* value = getConfigValue(document, section, key);
            // A key with an empty value replaces the current version with "unknown" instead of
            // leaving it as it was.
            setVersion(field, value[0] != '\0' ? value : "unknown");
        };
        take(appVersion_, "app_version");
        take(baseVersion_, "base_version");
        take(osVersion_, "os_version");
        take(noticeVersion_, "notice_version");
    }
    releaseConfigFile(document);
    log("app      version <%s>\n", appVersion().c_str());
    log("base     version <%s>\n", baseVersion().c_str());
    log("os       version <%s>\n", osVersion().c_str());
    log("notice   version <%s>\n", noticeVersion().c_str());
    return 0;
}

void Client::writeVersionConf()
{
    if (dataRoot().empty()) {
        return;
    }
    const std::string path = dataRoot() + "/system/version.conf";
    const char* section = application_ != nullptr ? application_->getApplicationId() : "test";
    auto* buffer = static_cast<char*>(MemoryPool::instance().allocate(kVersionConfBuffer));
    if (buffer == nullptr) {
        log("version.conf not written: no memory\n");
        return;
    }
    int length = 0;
    {
        // The lock covers only the formatting, so the four versions belong together while the
        // slower file write runs without it.
        std::lock_guard lock(mutex_);
        // snprintf returns the length the full text needs, even when it had to cut it. A result of
        // 16384 or more therefore reveals a cut text, which the check below refuses.
        length =
            std::snprintf(buffer, kVersionConfBuffer,
                          "%s{\n\tapp_version: %s\n\tbase_version: %s\n\tos_version: %s\n\tnotice_version: %s\n\n}",
                          section, appVersion_, baseVersion_, osVersion_, noticeVersion_);
    }
    // A text that cannot be written whole leaves the previous file in place.
    if (length < 0 || static_cast<std::size_t>(length) >= kVersionConfBuffer ||
        replaceFileDurably(path.c_str(), buffer, static_cast<std::size_t>(length), permissionMode()) != 0) {
        log("version.conf not written\n");
    }
    poolFree(buffer);
}

// Keeps the newest notice first. With "A" in the file, adding "B" gives "BA"; adding "B" again
// changes nothing, because the file already starts with it. The text must not be null.
void Client::prependNoticeHistory(const char* text)
{
    if (dataRoot().empty()) {
        return;
    }
    const std::string path = dataRoot() + "/noticeHistory.txt";
    const std::size_t textLength = std::strlen(text);
    std::string content(text, textLength);
    if (exists(path.c_str())) {
        std::size_t size = 0;
        void* old = readWholeFile(path.c_str(), &size, false, 0);
        // A history that exists but cannot be read is left alone; writing now would replace it
        // with the new text only.
        if (old == nullptr) {
            return;
        }
        // The size test comes first so that memcmp stays inside a file shorter than the text. An
        // empty text always matches and leaves an existing file as it is.
        const bool startsWithText = size >= textLength && std::memcmp(old, text, textLength) == 0;
        content.append(static_cast<const char*>(old), size);
        std::free(old);
        if (startsWithText) {
            return;
        }
    }
    replaceFileDurably(path.c_str(), content.data(), content.size(), permissionMode());
}

} // namespace purchase
