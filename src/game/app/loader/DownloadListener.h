#pragma once
// What the loader's download machine reports to the sub-frame that shows
// download progress.
#include <cstdint>

namespace mirel::app::loader {

// Read by the listener every frame while a batch runs.
struct DownloadProgress {
    std::int32_t filesTotal = 0;
    std::int32_t filesDone = 0;
    std::int32_t bytesTotal = 0;
    std::int32_t bytesDone = 0;
};

class IDownloadListener {
public:
    // `background`: no movie or sound read is waiting for the batch.
    virtual void onDownloadStart(bool background, const DownloadProgress* progress) = 0;
    // The batch ended, successfully or not; `background` is always false.
    virtual void onDownloadFinish(bool background, const DownloadProgress* progress) = 0;
    // Reserved: the loader does not call it.
    virtual void onDownloadError(bool background, int error, int* retryAnswer) = 0;
    // Before a failed file is tried again.
    virtual void onDownloadRetry(bool background) = 0;
    virtual ~IDownloadListener() = default;
};

} // namespace mirel::app::loader
