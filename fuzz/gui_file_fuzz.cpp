// Runs a byte program of open, seek, read, getc and close calls on GUI memory
// files and checks every answer against a model of the file: positions never
// go before the start, reads copy whole elements of the right bytes (none
// past the end), the end and refused seeks set their error codes.
//
// Input: byte 0 the file's length L (cut to the bytes that follow), then L
// file bytes, then the program. Each step is one operation byte and its
// argument bytes (missing ones read as 0):
//   0 H       open another handle (at most 4); H picks the name, font names
//             share the first handle's bytes and stay until the run ends
//   1 H O A B seek handle H to the int16 (A | B << 8) with origin O % 5 - 1
//   2 H S C   read C elements of S bytes from handle H
//   3 H       getc on handle H
//   4 H       close handle H
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "GuiInputAccess.h"
#include "../tvngui/src/file/GuiFileAccess.h"
#include "../tvngui/src/file/GuiFileFunctions.h"

namespace {

using namespace tvn::gui;

constexpr std::size_t kMaxHandles = 4;
constexpr const char* kNames[] = {"layout.gut", "fonts/a.ttf", "other/a.ttf", "a.otf"};

void check(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

struct Handle {
    GuiFile* file;
    std::int64_t position;
    int error;
};

class Program {
public:
    Program(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool done() const { return at_ >= size_; }
    uint8_t next() { return at_ < size_ ? data_[at_++] : 0; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

class FileModel {
public:
    FileModel(const uint8_t* bytes, std::size_t length) : bytes_(bytes), length_(static_cast<std::int64_t>(length)) {}

    void open(uint8_t name)
    {
        GuiFile* file = gui_fopen(kNames[name % std::size(kNames)], "rb");
        check((file == nullptr) == (length_ == 0));
        if (file != nullptr) {
            check(gui_ftell(file) == 0 && gui_ferror(file) == 0);
            handles_.push_back({file, 0, 0});
        }
    }

    void seek(Handle& h, int origin, std::int64_t offset)
    {
        const std::int64_t result = gui_fseek(h.file, offset, origin);
        if (origin == 0 && offset >= 0) {
            h.position = offset;
            check(result == 0);
        } else if (origin == 1) {
            check(result == h.position);
        } else if (origin == 2) {
            h.position = length_;
            check(result == length_);
        } else {
            h.error = kGuiFileBadSeek;
            check(result == -1);
        }
    }

    void read(Handle& h, std::size_t size, std::size_t count)
    {
        std::vector<uint8_t> buffer(size * count + 1, 0xA5);
        const std::size_t got = gui_fread(buffer.data(), size, count, h.file);
        const std::int64_t left = length_ - h.position;
        const std::size_t whole = size == 0 || left <= 0 ? 0 : static_cast<std::size_t>(left) / size;
        if (size != 0 && count != 0 && whole == 0) {
            h.error = kGuiFileReadPastEnd;
        }
        const std::size_t expected = size == 0 || count == 0 ? 0 : whole < count ? whole : count;
        check(got == expected);
        check(got == 0 || std::memcmp(buffer.data(), bytes_ + h.position, got * size) == 0);
        check(buffer[got * size] == 0xA5);
        h.position += static_cast<std::int64_t>(got * size);
    }

    void getc(Handle& h)
    {
        const int byte = gui_fgetc(h.file);
        if (h.position < length_) {
            check(byte == bytes_[h.position]);
            ++h.position;
        } else {
            check(byte == -1);
        }
    }

    void run(Program& program)
    {
        while (!program.done()) {
            const uint8_t operation = program.next();
            if (operation % 5 == 0) {
                const uint8_t name = program.next();
                if (handles_.size() < kMaxHandles) {
                    open(name);
                }
                continue;
            }
            const uint8_t which = program.next();
            if (handles_.empty()) {
                continue;
            }
            Handle& h = handles_[which % handles_.size()];
            switch (operation % 5) {
            case 1: {
                const int origin = program.next() % 5 - 1;
                const uint8_t low = program.next();
                const auto offset = static_cast<std::int16_t>(low | program.next() << 8);
                seek(h, origin, offset);
                break;
            }
            case 2: {
                const uint8_t size = program.next();
                read(h, size, program.next());
                break;
            }
            case 3:
                getc(h);
                break;
            default:
                check(gui_fclose(h.file) == 0);
                h = handles_.back();
                handles_.pop_back();
                continue;
            }
            check(gui_ftell(h.file) == h.position && gui_ferror(h.file) == h.error);
        }
    }

    ~FileModel()
    {
        for (Handle& h : handles_) {
            gui_fclose(h.file);
        }
    }

private:
    const uint8_t* bytes_;
    std::int64_t length_;
    std::vector<Handle> handles_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) {
        return 0;
    }
    const std::size_t length = data[0] < size - 1 ? data[0] : size - 1;
    // The file's bytes are copied so that a read past them is caught.
    std::vector<uint8_t> bytes(data + 1, data + 1 + length);
    GuiInputAccess input(bytes.data(), bytes.size());
    GuiFileAccess::install(&input);
    {
        Program program(data + 1 + length, size - 1 - length);
        FileModel model(bytes.data(), bytes.size());
        model.open(0);
        model.run(program);
    }
    // Kept font bytes must not serve the next input.
    GuiFileAccess::shutdown();
    return 0;
}
