// The client's file operations: find a server file by pattern, download it,
// install it.
//
// Stand-in: the client session's file service plugs in here. Until it does,
// FileServiceFolders::server is a local folder standing for the server's file
// list, a download is a copy out of it and an install unpacks that copy. All
// file access goes through the library's file layer (and so the host's hooks).
#include <algorithm>
#include <cstring>
#include <regex>
#include <string>
#include <vector>

#include "dravel/fw/util/StringUtil.h"
#include "purchase/Archive.h"
#include "purchase/Client.h"
#include "purchase/FileLayer.h"

namespace purchase {

namespace {

// Bytes copied per step, so that one step stays short on the caller's frame.
constexpr std::size_t kDownloadPiece = 256 * 1024;
// A download carries this suffix until it is complete, so a cut copy is never
// taken for the file.
constexpr char kPartialSuffix[] = ".part";
constexpr std::uint32_t kExecuteBits = 0111;

// Names come from the server: one plain piece, never a path.
bool isFileName(const char* name)
{
    return name != nullptr && name[0] != '\0' && dravel::fw::StringUtil::isPlainPathPiece(name);
}

std::string inFolder(const std::string& folder, const std::string& name)
{
    return folder + "/" + name;
}

} // namespace

void Client::setFileServiceFolders(FileServiceFolders folders)
{
    std::lock_guard lock(fileMutex_);
    abandonDownload();
    fileFolders_ = std::move(folders);
}

void Client::requestCancel()
{
    cancelRequested_.store(true, std::memory_order_release);
}

int Client::findFile(char* name, std::size_t capacity, const char* pattern)
{
    std::string server;
    {
        std::lock_guard lock(fileMutex_);
        server = fileFolders_.server;
    }
    // A new operation starts: an earlier cancel is spent.
    cancelRequested_.store(false, std::memory_order_release);
    if (server.empty()) {
        log("purchase::Client: findFile: no file service\n");
        return kErrorNoFileService;
    }
    if (name == nullptr || capacity == 0 || pattern == nullptr) {
        return kErrorNoFile;
    }
    std::vector<std::string> names;
    if (enumDirectory(server.c_str(), [&names](const char* entry) {
            names.emplace_back(entry);
            return true;
        }) < 0) {
        log("purchase::Client: findFile: cannot list the server folder\n");
        return kErrorFileIo;
    }
    std::sort(names.begin(), names.end());
    try {
        const std::regex expression(pattern);
        for (const std::string& candidate : names) {
            // A name that does not fit would name another file once cut.
            if (candidate == "." || candidate == ".." || candidate.size() >= capacity ||
                isDirectory(inFolder(server, candidate).c_str())) {
                continue;
            }
            if (std::regex_match(candidate, expression)) {
                std::memcpy(name, candidate.c_str(), candidate.size() + 1);
                return 1;
            }
        }
    } catch (const std::regex_error& error) {
        log("purchase::Client: findFile: pattern <%s> failed: %s\n", pattern, error.what());
    }
    return kErrorNoFile;
}

int Client::downloadFile(const char* name, FileTransferProgress* progress)
{
    std::lock_guard lock(fileMutex_);
    if (!isFileName(name)) {
        log("purchase::Client: downloadFile: refused name\n");
        return kErrorNoFile;
    }
    if (fileFolders_.server.empty() || fileFolders_.download.empty()) {
        log("purchase::Client: downloadFile: no file service\n");
        return kErrorNoFileService;
    }
    if (downloadName_ != name) {
        abandonDownload();
        cancelRequested_.store(false, std::memory_order_release);
        const int started = startDownload(name);
        if (started < 0) {
            return started;
        }
    } else if (cancelRequested_.exchange(false, std::memory_order_acq_rel)) {
        abandonDownload();
        return kErrorCancelled;
    }

    std::vector<std::uint8_t> piece(kDownloadPiece);
    const std::int64_t got = readDescriptor(downloadSource_, piece.data(), piece.size());
    if (got < 0 || (got > 0 && writeDescriptor(downloadTarget_, piece.data(), std::size_t(got)) != got)) {
        abandonDownload();
        return kErrorFileIo;
    }
    downloadDone_ += got;
    if (progress != nullptr) {
        progress->bytesDone = downloadDone_;
        progress->bytesTotal = downloadTotal_;
    }
    if (got > 0 && downloadDone_ < downloadTotal_) {
        return 0;
    }
    // The source changed its size while it was copied.
    if (downloadDone_ != downloadTotal_) {
        abandonDownload();
        return kErrorFileIo;
    }
    closeDescriptor(downloadSource_);
    closeDescriptor(downloadTarget_);
    downloadSource_ = -1;
    downloadTarget_ = -1;
    const std::string target = inFolder(fileFolders_.download, downloadName_);
    const int renamed = renameFile((target + kPartialSuffix).c_str(), target.c_str());
    // Ends the download; removes the partial copy only when the rename failed.
    abandonDownload();
    return renamed == 0 ? 1 : kErrorFileIo;
}

// fileMutex_ held; the name has been checked.
int Client::startDownload(const std::string& name)
{
    const std::string source = inFolder(fileFolders_.server, name);
    if (isDirectory(source.c_str())) {
        return kErrorNoFile;
    }
    const int input = openFile(source.c_str(), kOpenReadOnly | kOpenBinary, 0);
    if (input < 0) {
        return kErrorNoFile;
    }
    const std::int64_t size = seekDescriptor(input, 0, kSeekEnd);
    if (size < 0 || seekDescriptor(input, 0, kSeekStart) != 0) {
        closeDescriptor(input);
        return kErrorFileIo;
    }
    makeDirectoryTree(fileFolders_.download.c_str(), permissionMode());
    const std::string partial = inFolder(fileFolders_.download, name) + kPartialSuffix;
    const int output = openFile(partial.c_str(), kOpenWriteOnly | kOpenCreate | kOpenTruncate | kOpenBinary,
                                permissionMode() & ~kExecuteBits);
    if (output < 0) {
        closeDescriptor(input);
        return kErrorFileIo;
    }
    downloadName_ = name;
    downloadSource_ = input;
    downloadTarget_ = output;
    downloadDone_ = 0;
    downloadTotal_ = size;
    return 0;
}

// fileMutex_ held. Closes the running download and removes its partial copy.
void Client::abandonDownload()
{
    if (downloadSource_ >= 0) {
        closeDescriptor(downloadSource_);
    }
    if (downloadTarget_ >= 0) {
        closeDescriptor(downloadTarget_);
    }
    if (!downloadName_.empty()) {
        removeFile((inFolder(fileFolders_.download, downloadName_) + kPartialSuffix).c_str());
    }
    downloadSource_ = -1;
    downloadTarget_ = -1;
    downloadName_.clear();
    downloadDone_ = 0;
    downloadTotal_ = 0;
}

// The archive is unpacked in one step, so there is no progress to report.
int Client::extractFile(const char* name, FileTransferProgress* /*progress*/)
{
    std::string archive;
    std::string install;
    {
        std::lock_guard lock(fileMutex_);
        if (!fileFolders_.download.empty()) {
            archive = inFolder(fileFolders_.download, name != nullptr ? name : "");
        }
        install = fileFolders_.install;
    }
    cancelRequested_.store(false, std::memory_order_release);
    if (!isFileName(name)) {
        log("purchase::Client: extractFile: refused name\n");
        return kErrorNoFile;
    }
    if (archive.empty() || install.empty()) {
        log("purchase::Client: extractFile: no file service\n");
        return kErrorNoFileService;
    }
    const int result = unpackArchive(archive.c_str(), install.c_str(), nullptr, nullptr);
    return result < 0 ? result : 1;
}

} // namespace purchase
