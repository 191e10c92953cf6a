#pragma once
// A GUI file access that passes every call on to another one and records
// which path each open asked for, and on which thread. Installed for its
// lifetime; the built-in access comes back when it goes.
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "../../../tvngui/src/file/GuiFileAccess.h"
#include "tvn/gui/IGuiFileAccess.h"

namespace tvn::gui::test {

class RecordingFileAccess final : public IGuiFileAccess {
public:
    struct Open {
        std::string path;
        std::thread::id thread;
    };

    // `beforeOpen` runs on the opening thread before each open is passed on.
    explicit RecordingFileAccess(IGuiFileAccess& inner, std::function<void(const char* path)> beforeOpen = {})
        : inner_(inner), beforeOpen_(std::move(beforeOpen))
    {
        GuiFileAccess::install(this);
    }
    ~RecordingFileAccess() override { GuiFileAccess::install(nullptr); }
    RecordingFileAccess(const RecordingFileAccess&) = delete;
    RecordingFileAccess& operator=(const RecordingFileAccess&) = delete;

    std::int32_t open(const char* path) override
    {
        {
            std::lock_guard lock(mutex_);
            opens_.push_back({path, std::this_thread::get_id()});
        }
        if (beforeOpen_) {
            beforeOpen_(path);
        }
        return inner_.open(path);
    }
    std::int32_t read(std::int32_t descriptor, void* buffer, std::size_t size) override
    {
        return inner_.read(descriptor, buffer, size);
    }
    std::int64_t seek(std::int32_t descriptor, std::int64_t offset, int origin) override
    {
        return inner_.seek(descriptor, offset, origin);
    }
    int close(std::int32_t descriptor) override { return inner_.close(descriptor); }
    char* getFullPath(char* buffer, const char* path, std::size_t bufferSize) override
    {
        return inner_.getFullPath(buffer, path, bufferSize);
    }
    void normalizePath(char* text) override { inner_.normalizePath(text); }

    std::vector<Open> opens() const
    {
        std::lock_guard lock(mutex_);
        return opens_;
    }
    // The paths opened, in order.
    std::vector<std::string> openedPaths() const
    {
        std::vector<std::string> paths;
        for (const Open& open : opens()) {
            paths.push_back(open.path);
        }
        return paths;
    }
    void clear()
    {
        std::lock_guard lock(mutex_);
        opens_.clear();
    }

private:
    IGuiFileAccess& inner_;
    const std::function<void(const char*)> beforeOpen_;
    mutable std::mutex mutex_;
    std::vector<Open> opens_;
};

} // namespace tvn::gui::test
