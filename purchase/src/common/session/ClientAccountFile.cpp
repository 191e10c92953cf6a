// The account file: one per server and port, exactly one 168-byte record,
// replaced durably so that a crash never loses the key material.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "purchase/Client.h"
#include "Client_local.h"
#include "purchase/FileLayer.h"
#include "purchase/IPurchaseApplication.h"

namespace purchase {

// Besides building the path this refreshes portBase_, so reading or writing the account file also
// sets the port. readUserKeyStorage and writeUserKeyStorage check application_ and dataRoot()
// before they call it.
void Client::getAccountFilePath(char (&path)[kPathCapacity])
{
    char address[session::kAddressCapacity] = {};
    if (application_ != nullptr) {
        application_->getServerAddress(address, session::kAddressCapacity);
    }
    const session::ServerName server = session::splitServerName(address);
    const std::string& host = server.host;
    const unsigned long port = server.port;
    const std::string root = dataRoot();
    if (port != 0) {
        portBase_.store(static_cast<std::uint16_t>(port), std::memory_order_release);
    } else {
        portBase_.store(kDefaultPort, std::memory_order_release);
    }
    // An address without a port and one naming the default port share a file. Another port is
    // padded to five digits: 81 would give "_00081".
    if (port != 0 && port != kDefaultPort) {
        std::snprintf(path, kPathCapacity, "%s/system/account.%s_%05lu.dat", root.c_str(), host.c_str(), port);
    } else {
        std::snprintf(path, kPathCapacity, "%s/system/account.%s.dat", root.c_str(), host.c_str());
    }
}

int Client::readUserKeyStorage()
{
    if (application_ == nullptr || dataRoot().empty()) {
        return kErrorNotStarted;
    }
    char path[kPathCapacity];
    getAccountFilePath(path);
    const int descriptor = openFile(path, kOpenReadOnly | kOpenBinary, 0);
    if (descriptor < 0) {
        return kErrorNotStarted;
    }
    log("rd-open <%s> success\n", path);
    // One byte more than a record shows a file that is too long.
    std::uint8_t bytes[kAccountRecordSize + 1];
    std::size_t got = 0;
    // A read may return fewer bytes than asked, so it repeats until the buffer is full, the file
    // ends or a read fails.
    while (got < sizeof bytes) {
        const std::int64_t part = readDescriptor(descriptor, bytes + got, sizeof bytes - got);
        if (part <= 0) {
            break;
        }
        got += static_cast<std::size_t>(part);
    }
    closeDescriptor(descriptor);
    AccountRecord record;
    // Exactly 168 bytes pass; 167 or 169 are refused, as is a read that failed early, and the
    // account in memory stays as it was.
    if (got != kAccountRecordSize) {
        return kErrorNotStarted;
    }
    std::memcpy(&record, bytes, kAccountRecordSize);
    if (!checkAccountRecord(record)) {
        return kErrorNotStarted;
    }
    setAccount(record);
    log("read userkey on storage success\n");
    return 0;
}

int Client::writeUserKeyStorage(const AccountRecord& record)
{
    if (application_ == nullptr || dataRoot().empty()) {
        return kErrorNotStarted;
    }
    char path[kPathCapacity];
    getAccountFilePath(path);
    // The record's raw bytes are the file format: a changed field order or size in AccountRecord
    // would make existing files unreadable.
    const int result = replaceFileDurably(path, &record, kAccountRecordSize, permissionMode());
    // Only -1 is logged as a failed open. Another nonzero result logs the open as a success, yet
    // still returns the error without the last log line.
    if (result == -1) {
        log("wr-open <%s> error\n", path);
        return kErrorNotStarted;
    }
    log("wr-open <%s> success\n", path);
    if (result != 0) {
        return kErrorNotStarted;
    }
    log("write userkey on storage success\n");
    return 0;
}

} // namespace purchase
