#include "FontWorker_local.h"

#include <pthread.h>

#include <cstdio>
#include <utility>
#include <vector>

#include "tvn/gui/GuiFontCreator.h"
#include "tvn/gui/GuiSystem.h"
#include "TextImageLayout.h"

namespace tvn::gui {

namespace {

// The GUI thread owns the text images' textures, so the last reference of a
// finished image goes there. Without a GUI system there is no such thread
// and the references drop here.
void handBackToGuiThread(std::vector<orlet::dw::OlRefPtr<GuiFontSprite>> sprites)
{
    GuiSystem* system = GuiSystem::instance();
    if (system == nullptr) {
        return;
    }
    system->postTask(0, [sprites = std::move(sprites)]() mutable { sprites.clear(); });
}

} // namespace

FontWorker::FontWorker(std::int32_t index, GuiFontCreator& creator, const std::atomic<bool>& stopRequested)
    : index_(index), creator_(creator), stopRequested_(stopRequested)
{
}

FontWorker::~FontWorker()
{
    join();
}

void FontWorker::start()
{
    if (!thread_) {
        thread_ = std::make_unique<std::thread>([this] { run(); });
    }
}

void FontWorker::join()
{
    if (!thread_) {
        return;
    }
    wake();
    thread_->join();
    thread_.reset();
}

void FontWorker::push(FontRequest request)
{
    std::lock_guard lock(queueMutex_);
    queue_.push_back(std::move(request));
}

void FontWorker::wake()
{
    {
        std::lock_guard lock(wakeMutex_);
        ++wakeCount_;
    }
    wakeCondition_.notify_one();
}

std::size_t FontWorker::queuedCount() const
{
    std::lock_guard lock(queueMutex_);
    return queue_.size();
}

bool FontWorker::hasWork() const
{
    std::lock_guard lock(queueMutex_);
    return rendering_ || !queue_.empty();
}

void FontWorker::run()
{
    // The system keeps 15 bytes of a thread name: "tvngui_createfont[%d]"
    // would lose its index, so debuggers are shown this short form of it.
    char shortName[16];
    std::snprintf(shortName, sizeof shortName, "tvngui_cfont[%d]", index_);
    ::pthread_setname_np(::pthread_self(), shortName);
    for (;;) {
        {
            std::unique_lock lock(wakeMutex_);
            wakeCondition_.wait(lock, [this] { return wakeCount_ > 0; });
            --wakeCount_;
        }
        if (stopRequested_.load()) {
            return;
        }
        drain();
    }
}

void FontWorker::drain()
{
    std::deque<FontRequest> taken;
    {
        std::lock_guard lock(queueMutex_);
        if (queue_.empty()) {
            return;
        }
        taken.swap(queue_);
        rendering_ = true;
    }
    std::vector<orlet::dw::OlRefPtr<GuiFontSprite>> finished;
    for (FontRequest& request : taken) {
        // Requests still queued when the creator stops are not rendered.
        if (!stopRequested_.load()) {
            creator_.renderRequest(request);
        }
        if (request.sprite) {
            finished.push_back(std::move(request.sprite));
        }
    }
    taken.clear();
    if (!finished.empty()) {
        handBackToGuiThread(std::move(finished));
    }
    std::lock_guard lock(queueMutex_);
    rendering_ = false;
}

} // namespace tvn::gui
