// Reads arbitrary bytes as a patch list text (the first byte chooses whether
// the list came from the file-list address, so archive names are rewritten
// or kept). Beyond memory errors it checks that every accepted path and
// every archive name stays inside its root and that each entry names an
// archive of the list.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fw/frame/PatchDownloader.h"
#include "fw/frame/PatchDownloaderToolHost.h"

namespace {

using dravel::fw::frame::PatchDownloader;

bool staysInside(const std::string& path)
{
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos ||
        path.find('\0') != std::string::npos) {
        return false;
    }
    const std::string wrapped = "/" + path + "/";
    return wrapped.find("/../") == std::string::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) {
        return 0;
    }
    const bool fromFileListUrl = (data[0] & 1) != 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    dravel::fw::frame::PatchDownloaderToolHost host("/nonexistent/patch-fuzz");
    PatchDownloader downloader(host);
    auto info = std::make_shared<dravel::fw::frame::PatchInfo>();
    info->shortName = "a.b.c";
    info->patchEnvironment = "rel";
    info->patchPlatform = "win";
    downloader.setPatchInfo(info);
    downloader.readFileListText(text, fromFileListUrl);
    for (const PatchDownloader::FileEntry& entry : downloader.fileEntries()) {
        if (!staysInside(entry.path) || entry.size < 0 || entry.archiveSize < 0 || entry.archiveIndex < 0 ||
            static_cast<std::size_t>(entry.archiveIndex) >= downloader.archiveNames().size()) {
            std::abort();
        }
    }
    for (const std::string& name : downloader.archiveNames()) {
        if (!staysInside(name)) {
            std::abort();
        }
    }
    return 0;
}
