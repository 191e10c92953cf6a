// Reading a ".gutb" file: the header checks, then an explicit-stack walk of
// the record tree into the entry array (a nested file cannot exhaust the call
// stack, and the element count bounds the walk).
#include <cstring>
#include <vector>

#include "GutBinary_local.h"
#include "orlet/OlLogger.h"
#include "../file/GuiFileAccess.h"
#include "../file/GuiFileFunctions.h"
#include "GutDocument.h"

namespace tvn::gui {
namespace {

// The smallest record (a child list of width code 0 and count 0) has nine
// bytes, so a file cannot hold more distinct elements than this; a larger
// count only inflates the entry array.
constexpr std::uint32_t kMinRecordSize = 9;

// One record whose child list is being walked.
struct Frame {
    std::uint32_t record = 0;
    std::uint32_t width = 0; // bytes per count and offset: 1, 2 or 4
    std::uint32_t count = 0;
    std::uint32_t next = 0;
    GutElement* previousChild = nullptr;
};

bool readWidth(const GutBinaryContext& context, std::uint64_t offset, std::uint32_t width, std::uint32_t& out)
{
    switch (width) {
    case 1:
        return context.readU8(offset, out);
    case 2:
        return context.readU16(offset, out);
    default:
        return context.readU32(offset, out);
    }
}

// Reads the whole file through the GUI file functions with the header checks
// the format asks for; 0 or the load error.
int readImage(const char* path, std::vector<char>& image)
{
    const GuiFileHandle file(gui_fopen(path, "rb"));
    if (file == nullptr) {
        return GutDocument::kFileNotFound;
    }
    char probe = 0;
    if (gui_fseek(file.get(), 0, 0) < 0 || gui_fread(&probe, 1, 1, file.get()) != 1 || gui_ferror(file.get()) != 0) {
        return GutDocument::kFileReadError;
    }
    const std::int64_t size = gui_fseek(file.get(), 0, 2);
    if (size < 0 || gui_fseek(file.get(), 0, 0) != 0) {
        return GutDocument::kFileReadError;
    }
    if (size == 0 || size % 4 != 0) {
        return GutDocument::kEmptyDocument;
    }
    if (static_cast<std::uint64_t>(size) > GuiFileAccess::kMaxWholeFileSize) {
        return GutDocument::kFileReadError;
    }
    image.resize(static_cast<std::size_t>(size));
    if (gui_fread(image.data(), image.size(), 1, file.get()) != 1 || image.size() < gutb::kHeaderSize) {
        return GutDocument::kFileReadError;
    }
    const auto* field = reinterpret_cast<const unsigned char*>(image.data() + gutb::kSizeField);
    const std::uint32_t stored =
        field[0] | (std::uint32_t{field[1]} << 8) | (std::uint32_t{field[2]} << 16) | (std::uint32_t{field[3]} << 24);
    if (stored != image.size() ||
        (std::memcmp(image.data(), "GUTL", 4) != 0 && std::memcmp(image.data(), "GUTC", 4) != 0)) {
        return GutDocument::kFileReadError;
    }
    return GutDocument::kSuccess;
}

} // namespace

int GutDocument::loadBinary(const char* path)
{
    kind_ = 2;
    std::vector<char> image;
    if (const int result = readImage(path, image); result != kSuccess) {
        return result;
    }
    binary_ = std::make_unique<GutBinaryContext>(std::move(image));
    GutBinaryContext& context = *binary_;

    std::uint32_t count = 0;
    context.readU32(gutb::kCountField, count);
    if (count > context.size() / kMinRecordSize) {
        destroy();
        return kFileReadError;
    }
    if (count > kMaxEntries) {
        orlet::OlLogger::error("[tvngui] %s: more than %u entries, not loaded", path, kMaxEntries);
        destroy();
        return kTooManyEntries;
    }
    entryCount_ = count;
    entries_ = count != 0 ? std::make_unique<GutElement[]>(count) : nullptr;
    context.reserveNodes(count);

    std::uint32_t used = 0;
    // Fills the next entry from a record; false when the file is refused.
    auto open = [&](std::uint32_t record, Frame& frame) {
        if (used == entryCount_) {
            return false;
        }
        GutElement& entry = entries_[used++];
        entry.binary_ = context.readNode(record);
        if (!entry.binary_) {
            return false;
        }
        const GutBinaryNode& node = *entry.binary_;
        if (node.getTypeString() != nullptr) {
            entry.attributes_ = std::make_unique<GutAttribute[]>(1);
            entry.attributes_[0].typeString_ = node.getTypeString();
            entry.attributes_[0].kind_ = 2;
        }
        entry.kind_ = 2;
        entry.nameKey_ = gutKey(node.getName());
        entry.valueKey_ = gutKey(node.getText());
        frame = Frame{record};
        if (node.getValueKind() != 0) {
            return true;
        }
        static constexpr std::uint32_t kWidths[] = {1, 2, 4};
        const std::uint32_t code = node.getWidthCode();
        if (code > 2) {
            orlet::OlLogger::error("[tvngui] 不正なgutファイルです。[name=%s,type2=%d]", node.getName(),
                                   static_cast<int>(code));
            return true;
        }
        frame.width = kWidths[code];
        if (!readWidth(context, std::uint64_t{record} + gutb::kRecordValue, frame.width, frame.count)) {
            return false;
        }
        if (frame.count != 0) {
            entry.firstChildDistance_ = 1;
        }
        return true;
    };

    std::vector<Frame> stack(1);
    bool ok = open(gutb::kHeaderSize, stack.back());
    while (ok && !stack.empty()) {
        Frame& parent = stack.back();
        if (parent.next == parent.count) {
            stack.pop_back();
            continue;
        }
        // The offsets follow the count, which has their width.
        const std::uint32_t listStart = gutb::kRecordValue + parent.width;
        const std::uint64_t at = std::uint64_t{parent.record} + listStart + std::uint64_t{parent.next} * parent.width;
        std::uint32_t distance = 0;
        ok = readWidth(context, at, parent.width, distance) && used < entryCount_ &&
             std::uint64_t{parent.record} + distance < context.size();
        if (!ok) {
            break;
        }
        ++parent.next;
        GutElement* entry = &entries_[used];
        if (parent.previousChild != nullptr) {
            parent.previousChild->siblingDistance_ = static_cast<std::uint32_t>(entry - parent.previousChild);
        }
        parent.previousChild = entry;
        Frame frame;
        ok = open(parent.record + distance, frame);
        if (ok && frame.count != 0) {
            stack.push_back(frame);
        }
    }
    if (!ok) {
        destroy();
        return kFileReadError;
    }
    return kSuccess;
}

} // namespace tvn::gui
