// The two loader threads and their hand-over to the GUI thread:
//   - post: a request or flush into a queue (request mutex, then wake mutex)
//   - loaderThreadMain: swap the queue out whole, decode, post creation tasks
//   - onLoadFinished: forget the creation tasks that have run
//   - waitForLoaders / isLoading: the GUI thread's view of both queues
#include "GuiTextureManager.h"

#include <algorithm>
#include <utility>

#include "../platform/GuiDeadlineTicker.h"
#include "orlet/OlLogger.h"
#include "tvn/gui/IGuiSystem.h"

namespace tvn::gui {

namespace {

// One seventieth of a second.
constexpr std::int64_t kLoaderPollStepNanoseconds = 14'285'000;
constexpr std::int64_t kLoaderWaitLimitNanoseconds = 5'000'000'000;

// The requests of a batch hold texture references, and the last one of those
// may release a GL texture: they are destroyed by a task on the GL thread.
void disposeBatchOnGuiThread(std::vector<TextureLoadRequest> batch)
{
    IGuiSystem* system = IGuiSystem::getSingleton();
    if (batch.empty() || system == nullptr) {
        // Without a GUI system nothing was loaded, so every reference still
        // holds the placeholder, which the manager keeps alive.
        return;
    }
    system->postTask(0, [requests = std::move(batch)]() mutable { requests.clear(); });
}

} // namespace

void GuiTextureManager::post(LoaderQueue& queue, TextureLoadRequest request)
{
    std::lock_guard requestLock(queue.requestMutex);
    if (request.kind == TextureLoadRequest::kFlush) {
        ++queue.flushesPosted;
    }
    queue.requests.push_back(std::move(request));
    std::lock_guard wakeLock(queue.wakeMutex);
    ++queue.wakeCount;
    queue.wake.notify_one();
}

void GuiTextureManager::loaderThreadMain(LoaderQueue& queue)
{
    const TextureLoadCompletion completion = [this, &queue](std::int64_t) { onLoadFinished(queue); };
    while (queue.stop.load() == 0) {
        {
            std::unique_lock wakeLock(queue.wakeMutex);
            queue.wake.wait(wakeLock, [&queue] { return queue.wakeCount > 0; });
            --queue.wakeCount;
        }
        if (queue.stop.load() != 0) {
            break;
        }
        queue.busy.store(1);
        std::vector<TextureLoadRequest> batch;
        {
            std::lock_guard requestLock(queue.requestMutex);
            batch.swap(queue.requests);
        }
        for (const TextureLoadRequest& request : batch) {
            if (request.kind == TextureLoadRequest::kFlush) {
                IGuiSystem* system = IGuiSystem::getSingleton();
                std::lock_guard requestLock(queue.requestMutex);
                for (const std::uint32_t key : queue.postedTasks) {
                    if (system != nullptr) {
                        system->cancelTask(0, key);
                    }
                }
                queue.postedTasks.clear();
                ++queue.flushesDone;
            } else if (request.kind == TextureLoadRequest::kLoad && !request.name.empty()) {
                const std::int32_t key = loadTextureFile(request, completion);
                if (key > 0) {
                    IGuiSystem* system = IGuiSystem::getSingleton();
                    std::lock_guard requestLock(queue.requestMutex);
                    // The GUI thread may have run the task already, before
                    // its key was here for onLoadFinished to find; such a key
                    // would keep isLoading true for good.
                    if (system != nullptr && !system->isTaskDone(0, static_cast<std::uint32_t>(key))) {
                        queue.postedTasks.push_back(static_cast<std::uint32_t>(key));
                    }
                }
            }
        }
        disposeBatchOnGuiThread(std::move(batch));
        queue.busy.store(0);
    }
}

void GuiTextureManager::onLoadFinished(LoaderQueue& queue)
{
    IGuiSystem* system = IGuiSystem::getSingleton();
    std::lock_guard requestLock(queue.requestMutex);
    std::erase_if(queue.postedTasks,
                  [system](std::uint32_t key) { return system == nullptr || system->isTaskDone(0, key); });
}

bool GuiTextureManager::isLoading() const
{
    for (const LoaderQueue& queue : loaders_) {
        std::lock_guard requestLock(queue.requestMutex);
        if (queue.busy.load() != 0 || !queue.requests.empty() || !queue.postedTasks.empty()) {
            return true;
        }
    }
    return false;
}

bool GuiTextureManager::loadersSettled() const
{
    for (const LoaderQueue& queue : loaders_) {
        std::lock_guard requestLock(queue.requestMutex);
        if (queue.busy.load() != 0 || !queue.requests.empty() || queue.flushesDone != queue.flushesPosted) {
            return false;
        }
    }
    return true;
}

void GuiTextureManager::waitForLoaders()
{
    for (LoaderQueue& queue : loaders_) {
        TextureLoadRequest flush;
        flush.kind = TextureLoadRequest::kFlush;
        post(queue, std::move(flush));
    }
    // Empty queues are not enough: a loader may still be decoding the batch
    // it swapped out, so each must also be idle and past its flush.
    GuiDeadlineTicker ticker(kLoaderPollStepNanoseconds);
    for (;;) {
        ticker.sleepStep();
        if (loadersSettled()) {
            return;
        }
        if (ticker.elapsedNanoseconds() >= kLoaderWaitLimitNanoseconds) {
            orlet::OlLogger::warn(
                "[tvngui] GuiTextureManager::waitForLoaders: loaders still busy after 5 s, "
                "not waiting longer");
            return;
        }
    }
}

} // namespace tvn::gui
