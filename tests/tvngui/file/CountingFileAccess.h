#pragma once
// A GUI file access that counts what reaches the host: the opens asked for
// each path and the read calls. Files added with addFile() are served from
// memory; every other path goes to the built-in access (the host file
// system). Installed for its lifetime; at both ends the file layer is shut
// down, so no kept font bytes cross from one test into another.
#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "../../../tvngui/src/file/GuiFileAccess.h"
#include "tvn/gui/IGuiFileAccess.h"

namespace tvn::gui::test {

class CountingFileAccess final : public IGuiFileAccess {
public:
    CountingFileAccess()
    {
        GuiFileAccess::shutdown();
        inner_ = &GuiFileAccess::get();
        GuiFileAccess::install(this);
    }
    ~CountingFileAccess() override { GuiFileAccess::shutdown(); }
    CountingFileAccess(const CountingFileAccess&) = delete;
    CountingFileAccess& operator=(const CountingFileAccess&) = delete;

    // Served from memory; replaces an earlier file of that path.
    void addFile(const std::string& path, std::string bytes)
    {
        std::lock_guard lock(mutex_);
        files_[path] = std::move(bytes);
    }
    // Opens asked for `path`, whether they succeeded or not.
    int opens(const std::string& path) const
    {
        std::lock_guard lock(mutex_);
        const auto found = opens_.find(path);
        return found == opens_.end() ? 0 : found->second;
    }
    int totalOpens() const
    {
        std::lock_guard lock(mutex_);
        int total = 0;
        for (const auto& [path, count] : opens_) {
            total += count;
        }
        return total;
    }
    int reads() const
    {
        std::lock_guard lock(mutex_);
        return reads_;
    }

    std::int32_t open(const char* path) override
    {
        {
            std::lock_guard lock(mutex_);
            ++opens_[path];
            const auto file = files_.find(path);
            if (file != files_.end()) {
                const std::int32_t descriptor = nextMemoryDescriptor_++;
                memoryOpen_[descriptor] = {&file->second, 0};
                return descriptor;
            }
        }
        return inner_->open(path);
    }
    std::int32_t read(std::int32_t descriptor, void* buffer, std::size_t size) override
    {
        std::lock_guard lock(mutex_);
        ++reads_;
        const auto open = memoryOpen_.find(descriptor);
        if (open == memoryOpen_.end()) {
            return inner_->read(descriptor, buffer, size);
        }
        MemoryOpen& file = open->second;
        const std::size_t left = file.position < file.bytes->size() ? file.bytes->size() - file.position : 0;
        const std::size_t count = std::min(size, left);
        std::memcpy(buffer, file.bytes->data() + file.position, count);
        file.position += count;
        return static_cast<std::int32_t>(count);
    }
    std::int64_t seek(std::int32_t descriptor, std::int64_t offset, int origin) override
    {
        std::lock_guard lock(mutex_);
        const auto open = memoryOpen_.find(descriptor);
        if (open == memoryOpen_.end()) {
            return inner_->seek(descriptor, offset, origin);
        }
        MemoryOpen& file = open->second;
        const auto size = static_cast<std::int64_t>(file.bytes->size());
        const std::int64_t base = origin == 0 ? 0 : origin == 1 ? static_cast<std::int64_t>(file.position) : size;
        if (origin < 0 || origin > 2 || base + offset < 0) {
            return -1;
        }
        file.position = static_cast<std::size_t>(base + offset);
        return base + offset;
    }
    int close(std::int32_t descriptor) override
    {
        {
            std::lock_guard lock(mutex_);
            if (memoryOpen_.erase(descriptor) != 0) {
                return 0;
            }
        }
        return inner_->close(descriptor);
    }
    char* getFullPath(char* buffer, const char* path, std::size_t bufferSize) override
    {
        return inner_->getFullPath(buffer, path, bufferSize);
    }
    void normalizePath(char* text) override { inner_->normalizePath(text); }

private:
    struct MemoryOpen {
        const std::string* bytes;
        std::size_t position;
    };
    // Far above the host's descriptors, so the two never meet.
    static constexpr std::int32_t kFirstMemoryDescriptor = 1 << 24;

    IGuiFileAccess* inner_ = nullptr;
    mutable std::mutex mutex_;
    std::map<std::string, std::string> files_;
    std::map<std::string, int> opens_;
    std::map<std::int32_t, MemoryOpen> memoryOpen_;
    std::int32_t nextMemoryDescriptor_ = kFirstMemoryDescriptor;
    int reads_ = 0;
};

} // namespace tvn::gui::test
