/*
 * Tests build their input in memory here. A GutbNode tree goes through GutbWriter::build into the
 * bytes of a binary layout, which can be stored in MemoryFileAccess::files under a path just like
 * a text; ScopedMemoryFiles decides how long the GUI reads from that map. The CRC helpers build on
 * one another: crcTail computes four bytes for a text, and the two forgers vary the text until
 * those bytes are usable.
 */
#pragma once
// Test helpers for layout documents: an in-memory file access that counts
// opens, a small ".gutb" writer over a node tree, and forgers of texts with a
// chosen CRC-32 key.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "orlet/OlCrc32.h"
#include "../../tvngui/src/file/GuiFileAccess.h"

namespace dravel::test {

// A descriptor is an index into open_, whose entries are never removed, so descriptors are not
// reused. Each entry points at the string in `files`; std::map keeps that address when other files
// are added, but the file itself must not be erased while in use.
class MemoryFileAccess final : public tvn::gui::IGuiFileAccess {
public:
    std::map<std::string, std::string> files;
    int opens = 0;

    std::int32_t open(const char* path) override
    {
        ++opens;
        auto found = files.find(path);
        if (found == files.end()) {
            return -2;
        }
        open_.push_back({&found->second, 0});
        return static_cast<std::int32_t>(open_.size() - 1);
    }
    std::int32_t read(std::int32_t d, void* buffer, std::size_t size) override
    {
        Open& o = open_.at(d);
        const std::size_t n = std::min(size, o.data->size() - o.position);
        std::memcpy(buffer, o.data->data() + o.position, n);
        o.position += n;
        return static_cast<std::int32_t>(n);
    }
    std::int64_t seek(std::int32_t d, std::int64_t offset, int origin) override
    {
        Open& o = open_.at(d);
        const std::int64_t base = origin == 0   ? 0
                                  : origin == 1 ? std::int64_t(o.position)
                                                : std::int64_t(o.data->size());
        // Seeking past the end stops at the end, where read then returns 0.
        o.position = static_cast<std::size_t>(std::min<std::int64_t>(base + offset, o.data->size()));
        return static_cast<std::int64_t>(o.position);
    }
    int close(std::int32_t) override { return 0; }
    char* getFullPath(char* buffer, const char* path, std::size_t size) override
    {
        std::snprintf(buffer, size, "%s", path);
        return buffer;
    }
    // Paths stay as given, so a key in `files` must match the path passed to open exactly.
    void normalizePath(char*) override {}

private:
    struct Open {
        const std::string* data;
        std::size_t position;
    };
    std::vector<Open> open_;
};

// Installs a MemoryFileAccess into the GUI gateway for one scope.
struct ScopedMemoryFiles {
    MemoryFileAccess access;
    ScopedMemoryFiles() { tvn::gui::GuiFileAccess::install(&access); }
    // Null brings back the host files, not an access installed earlier, so these scopes do not
    // nest. This body runs before `access` is destroyed.
    ~ScopedMemoryFiles() { tvn::gui::GuiFileAccess::install(nullptr); }
};

// One element of a ".gutb" tree. kind 0 holds children; kind 1 a string; the
// rest a raw number stored in the table of `width` (0 8-bit, 1 16-bit, 2 32-bit).
struct GutbNode {
    std::string name;
    std::string type;
    std::uint32_t kind = 0;
    // For kind 0 it sets the size of the child count and of the child offsets instead.
    std::uint32_t width = 0;
    bool isSigned = false;
    std::uint32_t raw = 0;
    std::string text;
    std::vector<GutbNode> children;
};

inline GutbNode gutbText(std::string name, std::string text, std::string type = {})
{
    return GutbNode{std::move(name), std::move(type), 1, 0, false, 0, std::move(text), {}};
}

// `kind` must be neither 0 nor 1, which write() treats as a parent and as a string.
inline GutbNode gutbNumber(std::string name, std::uint32_t kind, std::uint32_t width, bool isSigned, std::uint32_t raw)
{
    return GutbNode{std::move(name), {}, kind, width, isSigned, raw, {}, {}};
}

// Width 0 stores the child count and offsets in one byte each, so none may exceed 255; larger
// trees need width 1 or 2.
inline GutbNode gutbParent(std::string name, std::vector<GutbNode> children, std::uint32_t width = 0)
{
    return GutbNode{std::move(name), {}, 0, width, false, 0, {}, std::move(children)};
}

class GutbWriter {
public:
    // A "GUTL" image; countOverride replaces the real element count.
    std::string build(const GutbNode& root, long countOverride = -1)
    {
        // Index 0 is the empty string, which lets a type index of 0 mean that there is no type.
        strings_ = {""};
        out_.assign(32, '\0');
        std::uint32_t count = 0;
        write(root, count);
        pad();
        const auto stringTable = static_cast<std::uint32_t>(out_.size());
        std::string text;
        std::vector<std::uint32_t> offsets;
        // Offsets count from the start of the string table and skip the offsets themselves: with
        // "" and "a" they are 8 and 9.
        const std::uint32_t tableBytes = static_cast<std::uint32_t>(strings_.size() * 4);
        for (const std::string& s : strings_) {
            offsets.push_back(tableBytes + static_cast<std::uint32_t>(text.size()));
            text += s;
            text += '\0';
        }
        for (std::uint32_t o : offsets) {
            put(o, 4);
        }
        out_ += text;
        pad();
        // Going from the widest table to the narrowest keeps every entry aligned without padding
        // in between.
        const auto t32 = static_cast<std::uint32_t>(out_.size());
        for (std::uint32_t v : table32_) {
            put(v, 4);
        }
        const auto t16 = static_cast<std::uint32_t>(out_.size());
        for (std::uint32_t v : table16_) {
            put(v, 2);
        }
        const auto t8 = static_cast<std::uint32_t>(out_.size());
        for (std::uint32_t v : table8_) {
            put(v, 1);
        }
        pad();
        // Header, little-endian: image size at 4, element count at 12, table offsets from 16 on.
        // Bytes 8 to 11 stay zero.
        std::memcpy(out_.data(), "GUTL", 4);
        set(4, static_cast<std::uint32_t>(out_.size()));
        set(12, countOverride >= 0 ? static_cast<std::uint32_t>(countOverride) : count);
        set(16, stringTable);
        set(20, t32);
        set(24, t16);
        set(28, t8);
        return out_;
    }

    // Overwrites in place and does not grow the image, so `at` + `width` must lie within it.
    static void set(std::string& image, std::size_t at, std::uint32_t v, int width = 4)
    {
        for (int i = 0; i < width; ++i) {
            image[at + i] = static_cast<char>(v >> (8 * i));
        }
    }

private:
    std::uint32_t string(const std::string& s)
    {
        for (std::size_t i = 0; i < strings_.size(); ++i) {
            if (strings_[i] == s) {
                return static_cast<std::uint32_t>(i);
            }
        }
        strings_.push_back(s);
        return static_cast<std::uint32_t>(strings_.size() - 1);
    }
    void put(std::uint32_t v, int width)
    {
        for (int i = 0; i < width; ++i) {
            out_ += static_cast<char>(v >> (8 * i));
        }
    }
    void set(std::size_t at, std::uint32_t v) { set(out_, at, v); }
    void pad()
    {
        while (out_.size() % 4 != 0) {
            out_ += '\0';
        }
    }
    void write(const GutbNode& node, std::uint32_t& count)
    {
        ++count;
        const std::size_t start = out_.size();
        put(0, 2);
        put(string(node.name), 2);
        put(node.type.empty() ? 0 : string(node.type), 2);
        // Kind in the low four bits, width above it, sign in bit 7: a signed 32-bit number of kind
        // 2 gives 0xA2.
        put(node.kind | (node.width << 4) | (node.isSigned ? 0x80 : 0), 2);
        if (node.kind != 0) {
            std::uint32_t value = 0;
            if (node.kind == 1) {
                value = string(node.text);
            } else {
                auto& table = node.width == 0 ? table8_ : node.width == 1 ? table16_ : table32_;
                table.push_back(node.raw);
                value = static_cast<std::uint32_t>(table.size() - 1);
            }
            put(value, 4);
            return;
        }
        const int w = node.width == 0 ? 1 : node.width == 1 ? 2 : 4;
        put(static_cast<std::uint32_t>(node.children.size()), w);
        const std::size_t slots = out_.size();
        // Slots are reserved first, since a child's offset is known only when the earlier children
        // are written. Offsets count from the parent's own start: with two children at width 0,
        // the first is at 8 + 1 + 2 = 11, and if it is a leaf of 12 bytes the second is at 23.
        out_.append(node.children.size() * w, '\0');
        for (std::size_t i = 0; i < node.children.size(); ++i) {
            const std::size_t childStart = out_.size();
            write(node.children[i], count);
            set(out_, slots + i * w, static_cast<std::uint32_t>(childStart - start), w);
        }
    }

    std::string out_;
    std::vector<std::string> strings_;
    std::vector<std::uint32_t> table32_;
    std::vector<std::uint32_t> table16_;
    std::vector<std::uint32_t> table8_;
};

// The four bytes that, appended to `text`, give the CRC-32 `target`.
inline std::string crcTail(const std::string& text, std::uint32_t target)
{
    std::uint32_t table[256];
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k) {
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        table[i] = c;
    }
    // Running backwards from the final register over four steps gives the
    // register XOR the four appended bytes.
    std::uint32_t state = ~target;
    for (int step = 0; step < 4; ++step) {
        std::uint32_t index = 0;
        // A forward step shifts zeros into the top byte, so the register's top byte comes from the
        // table entry alone. Those top bytes are all different, so the search finds exactly one
        // entry, and the line after the loop undoes the step.
        while ((table[index] >> 24) != (state >> 24)) {
            ++index;
        }
        state = ((state ^ table[index]) << 8) | index;
    }
    // Inverting the CRC of `text` gives back the register as it stood after the text; XOR then
    // leaves the four bytes, lowest first.
    const std::uint32_t word = state ^ ~orlet::calcCrc32(text.data(), static_cast<std::int32_t>(text.size()));
    std::string tail(4, '\0');
    for (int i = 0; i < 4; ++i) {
        tail[i] = static_cast<char>(word >> (8 * i));
    }
    return tail;
}

// `prefix` plus four bytes (none of them NUL, so the text stays whole) whose
// CRC-32 is `target`; the prefix gets a varying last letter until that holds.
inline std::string forgeCrc(std::string prefix, std::uint32_t target)
{
    for (char extra = 'a'; extra <= 'z'; ++extra) {
        const std::string text = prefix + extra;
        const std::string tail = crcTail(text, target);
        if (tail.find('\0') == std::string::npos) {
            return text + tail;
        }
    }
    // Empty when none of the 26 letters works.
    return {};
}

// Like forgeCrc, for names written into XML layouts: two varying letters
// after the prefix until the four forged bytes are printable, not blank and
// none of < > & " '.
inline std::string forgePrintableCrc(const std::string& prefix, std::uint32_t target)
{
    // A byte of 0x80 or more fails whether char is signed (negative) or unsigned (above 0x7F).
    const auto fits = [](char c) {
        return c > ' ' && c < 0x7F && std::string_view("<>&\"'").find(c) == std::string_view::npos;
    };
    // Only about one tail in 70 passes, so 26 tries would often find none; two letters give 676.
    for (char first = 'a'; first <= 'z'; ++first) {
        for (char second = 'a'; second <= 'z'; ++second) {
            const std::string text = prefix + first + second;
            const std::string tail = crcTail(text, target);
            if (std::all_of(tail.begin(), tail.end(), fits)) {
                return text + tail;
            }
        }
    }
    return {};
}

} // namespace dravel::test
