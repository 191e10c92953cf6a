/*
 * Serves reads and seeks straight from the caller's bytes, which are borrowed and must outlive the
 * object. One position is shared by all descriptors, so opening a name rewinds whatever was being
 * read before. Reads and seeks keep that position between 0 and the input size, which the
 * subtraction in read relies on to avoid wrapping.
 */
#pragma once
// The GUI's file access over one fuzz input: every name opens the input
// again from its start.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "tvn/gui/IGuiFileAccess.h"

class GuiInputAccess final : public tvn::gui::IGuiFileAccess {
public:
    GuiInputAccess(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    std::int32_t open(const char*) override
    {
        position_ = 0;
        return 0;
    }
    std::int32_t read(std::int32_t, void* buffer, std::size_t size) override
    {
        const std::size_t n = std::min(size, size_ - position_);
        if (n != 0) {
            std::memcpy(buffer, data_ + position_, n);
        }
        position_ += n;
        return static_cast<std::int32_t>(n);
    }
    std::int64_t seek(std::int32_t, std::int64_t offset, int origin) override
    {
        const std::int64_t base = origin == 2 ? static_cast<std::int64_t>(size_) : origin == 1 ? position_ : 0;
        // With 10 bytes, origin 2 and offset -3 give position 7, while offset 5 is held at 10.
        position_ = static_cast<std::size_t>(std::clamp<std::int64_t>(base + offset, 0, size_));
        return static_cast<std::int64_t>(position_);
    }
    int close(std::int32_t) override { return 0; }
    char* getFullPath(char* buffer, const char*, std::size_t size) override
    {
        if (size != 0) {
            buffer[0] = '\0';
        }
        return buffer;
    }
    void normalizePath(char*) override {}

private:
    const uint8_t* data_;
    std::size_t size_;
    std::size_t position_ = 0;
};
