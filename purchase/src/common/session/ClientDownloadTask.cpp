// The worker's file tasks: 4 writes the server file into "<data>/tmp" in
// steps of at most 2048 bytes, continuing what an earlier run left there; 5
// and 6 unpack the stored archive into the patch root or its "append"
// folder. Each ends by setting taskResult_ on failure and downloadDone_ on
// success (task 4 sets downloadDone_ in every case).
#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "purchase/Client.h"
#include "Client_local.h"
#include "purchase/Entry.h"
#include "purchase/FileLayer.h"
#include "purchase/IPurchaseApplication.h"

namespace purchase {

namespace {

constexpr int kStepBytes = 2048;
constexpr std::uint32_t kExecuteBits = 0111;

// The archiver's -1 .. -9 become -48 .. -56, any other failure -57.
int mapUnpackResult(int result)
{
    if (result >= -9 && result <= -1) {
        return Client::kErrorUnpackFirst + 1 + result;
    }
    return Client::kErrorUnpackOther;
}

} // namespace

void Client::runDownloadTask()
{
    taskResult_.store(0, std::memory_order_release);
    const auto finish = [this](int result) {
        if (result != 0) {
            taskResult_.store(result, std::memory_order_release);
        }
        downloadDone_.store(true, std::memory_order_release);
    };
    char path[kPathCapacity] = {};
    if (getLocalArchivePath(downloadName_, path) < 0) {
        return finish(kErrorNoArchiveName);
    }
    std::memcpy(localArchivePath_, path, sizeof path);
    makeDirectories(path, permissionMode());
    std::string archive = path;
    std::replace(archive.begin(), archive.end(), '\\', '/');
    const std::size_t slash = archive.rfind('/');
    if (slash == std::string::npos) {
        return finish(kErrorLocalFile);
    }
    const std::string folder = archive.substr(0, slash);
    const std::string own = archive.substr(slash + 1);

    // Only the archive being downloaded stays in the folder.
    std::vector<std::string> others;
    enumDirectory(folder.c_str(), [&](const char* entry) {
        if (entry[0] != '.' && own != entry) {
            others.emplace_back(folder + "/" + entry);
        }
        return true;
    });
    for (const std::string& other : others) {
        log("remove <%s>\n", other.c_str());
        if (removeFile(other.c_str()) < 0) {
            return finish(kErrorLocalFile);
        }
    }

    log("patch filename <%s>\n", archive.c_str());
    const auto openArchive = [&archive] {
        return openFile(archive.c_str(), kOpenWriteOnly | kOpenCreate | kOpenBinary, permissionMode() & ~kExecuteBits);
    };
    int file = openArchive();
    FileTransferProgress progress = this->progress();
    // Sizes below 2 GiB only (refused earlier otherwise): 32-bit counts hold.
    const auto total = static_cast<std::int32_t>(progress.bytesTotal);
    std::int64_t present = file < 0 ? 0 : std::max<std::int64_t>(seekDescriptor(file, 0, kSeekEnd), 0);
    // A local file longer than the server's cannot be a part of it, yet it
    // would pass for complete: it is started over.
    if (present > total) {
        log("patch file longer than the server's, started over <%s>\n", archive.c_str());
        closeDescriptor(file);
        removeFile(archive.c_str());
        file = openArchive();
        present = 0;
    }
    if (file < 0) {
        log("patch filename open failed <%s>\n", archive.c_str());
        return finish(kErrorLocalFile);
    }
    auto done = static_cast<std::int32_t>(present);
    progress.bytesDone = done;
    storeProgress(progress);
    int result = 0;
    bool firstStep = true;
    while (done < total) {
        const int step = std::min(total - done, kStepBytes);
        const int fetched = downloadFilePartial(-1, step, done);
        if (fetched < 0) {
            if (firstStep) {
                setChunkSize(session::kReducedChunk);
            }
            log("downloadFilePartial() error %d\n", fetched);
            result = fetched;
            break;
        }
        if (writeDescriptor(file, chunkData_.data(), static_cast<std::size_t>(step)) != step) {
            closeDescriptor(file);
            return finish(kErrorLocalFile);
        }
        done += step;
        progress.bytesDone = done;
        storeProgress(progress);
        firstStep = false;
    }
    if (result == 0) {
        ++progress.finished;
        storeProgress(progress);
    }
    closeDescriptor(file);
    finish(result);
}

void Client::runUnpackTask(bool personal)
{
    taskResult_.store(0, std::memory_order_release);
    char archive[kPathCapacity] = {};
    if (getLocalArchivePath(downloadName_, archive) < 0) {
        taskResult_.store(kErrorNoArchiveName, std::memory_order_release);
        return;
    }
    std::memcpy(localArchivePath_, archive, sizeof archive);
    std::string target = folderOf(&IPurchaseApplication::getPatchWorkDirectory);
    if (!personal) {
        target += "/append";
    }
    log("mkdir <%s>\n", target.c_str());
    makeDirectoryTree(target.c_str(), permissionMode());
    log("unpack <%s> to <%s>\n", archive, target.c_str());
    FileArchiver::Progress start;
    const int unpacked = archiver_.unpack(archive, target.c_str(), &start, permissionMode());
    if (unpacked < 0) {
        const int code = mapUnpackResult(unpacked);
        log(personal ? "archiver unpack error %d\n" : "archiver append unpack error %d\n", code);
        taskResult_.store(code, std::memory_order_release);
        return;
    }
    if (personal) {
        log("overwrite patch completed to <%s>\n", target.c_str());
        const std::array<std::string, 4> server = serverVersions();
        setVersion(appVersion_, server[0].c_str());
        writeVersionConf();
    }
    downloadDone_.store(true, std::memory_order_release);
}

} // namespace purchase
