/*
 * Reads nodes from a binary image held in memory. The header gives the offsets of a string table
 * and of three number tables; a record names its strings and numbers by their index in these. The
 * context owns the image and a fixed pool of nodes: reserveNodes sets the pool's size, then
 * readNode fills one node per record through the context's checked reads. Names and other strings
 * point straight into the image, so they last only as long as the context.
 */
#include "GutBinary_local.h"

#include <cstdio>
#include <cstring>

namespace tvn::gui {

GutBinaryContext::GutBinaryContext(std::vector<char> image) : image_(std::move(image))
{
    // The results are not looked at: in an image too short for a field, that offset keeps its
    // initial value. Offsets are not judged here either; each later read checks its own position.
    readU32(gutb::kStringTableField, stringTable_);
    readU32(gutb::kTable32Field, table32_);
    readU32(gutb::kTable16Field, table16_);
    readU32(gutb::kTable8Field, table8_);
}

GutBinaryContext::~GutBinaryContext() = default;

void GutBinaryContext::reserveNodes(std::uint32_t count)
{
    // A fixed array keeps the nodes at one address while more are read, which the returned
    // pointers depend on. Calling this again frees the old pool and ends those pointers.
    nodes_ = count != 0 ? std::make_unique<GutBinaryNode[]>(count) : nullptr;
    nodeCount_ = count;
    nodesUsed_ = 0;
}

const GutBinaryNode* GutBinaryContext::readNode(std::uint32_t record)
{
    if (nodesUsed_ == nodeCount_) {
        return nullptr;
    }
    GutBinaryNode& node = nodes_[nodesUsed_];
    if (!node.read(*this, record)) {
        return nullptr;
    }
    // Counted only after a successful read, so a bad record uses up no slot. Null therefore means
    // either a full pool or an unreadable record.
    ++nodesUsed_;
    return &node;
}

bool GutBinaryContext::readU8(std::uint64_t offset, std::uint32_t& out) const
{
    if (!inside(offset, 1)) {
        return false;
    }
    // Plain char may be signed; without the cast a byte of 0xFF would widen to 0xFFFFFFFF instead
    // of 255.
    out = static_cast<unsigned char>(image_[offset]);
    return true;
}

bool GutBinaryContext::readU16(std::uint64_t offset, std::uint32_t& out) const
{
    if (!inside(offset, 2)) {
        return false;
    }
    const auto* p = reinterpret_cast<const unsigned char*>(image_.data() + offset);
    // Put together byte by byte, low byte first, so neither the host's byte order nor alignment
    // matters: 34 12 reads as 0x1234.
    out = p[0] | (std::uint32_t{p[1]} << 8);
    return true;
}

bool GutBinaryContext::readU32(std::uint64_t offset, std::uint32_t& out) const
{
    if (!inside(offset, 4)) {
        return false;
    }
    const auto* p = reinterpret_cast<const unsigned char*>(image_.data() + offset);
    out = p[0] | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[3]} << 24);
    return true;
}

const char* GutBinaryContext::string(std::uint32_t number) const
{
    std::uint32_t relative = 0;
    // The sum is made in 64 bits so that a large number cannot wrap round to an offset inside the
    // image. With the table at 0x100, string 3 has its entry at 0x10C; an entry of 0x40 puts the
    // text at 0x140, as entries count from the table's start.
    if (!readU32(std::uint64_t{stringTable_} + std::uint64_t{number} * 4, relative)) {
        return nullptr;
    }
    const std::uint64_t start = std::uint64_t{stringTable_} + relative;
    if (start >= image_.size()) {
        return nullptr;
    }
    const char* text = image_.data() + start;
    // The terminator must lie within the image, or a reader of the string would run past its end.
    return std::memchr(text, '\0', image_.size() - start) != nullptr ? text : nullptr;
}

bool GutBinaryContext::number(std::uint32_t widthCode, bool isSigned, std::uint32_t index, std::int32_t& out) const
{
    std::uint32_t raw = 0;
    switch (widthCode) {
    case 0:
        if (!readU8(std::uint64_t{table8_} + index, raw)) {
            return false;
        }
        // The sign is applied at the stored width: byte 0xFE gives -2 when signed and 254 when
        // not.
        out = isSigned ? static_cast<std::int8_t>(raw) : static_cast<std::int32_t>(raw);
        return true;
    case 1:
        if (!readU16(std::uint64_t{table16_} + std::uint64_t{index} * 2, raw)) {
            return false;
        }
        out = isSigned ? static_cast<std::int16_t>(raw) : static_cast<std::int32_t>(raw);
        return true;
    case 2:
        if (!readU32(std::uint64_t{table32_} + std::uint64_t{index} * 4, raw)) {
            return false;
        }
        // isSigned makes no difference at full width: 0xFFFFFFFF becomes -1 either way.
        out = static_cast<std::int32_t>(raw);
        return true;
    default:
        // Any other width code reads nothing and succeeds with 0.
        out = 0;
        return true;
    }
}

bool GutBinaryNode::read(const GutBinaryContext& context, std::uint32_t record)
{
    std::uint32_t nameNumber = 0;
    std::uint32_t typeNumber = 0;
    record_ = record;
    if (!context.readU16(std::uint64_t{record} + gutb::kRecordName, nameNumber) ||
        !context.readU16(std::uint64_t{record} + gutb::kRecordType, typeNumber) ||
        !context.readU16(std::uint64_t{record} + gutb::kRecordFlags, flags_)) {
        return false;
    }
    name_ = context.string(nameNumber);
    if (name_ == nullptr) {
        return false;
    }
    // Type string number 0 means the element has no "xsi:type".
    if (typeNumber != 0 && (typeString_ = context.string(typeNumber)) == nullptr) {
        return false;
    }
    const std::uint32_t kind = getValueKind();
    // A node without a value returns before its value field is read, so that field need not lie
    // inside the image.
    if (kind == 0) {
        return true;
    }
    std::uint32_t value = 0;
    if (!context.readU32(std::uint64_t{record} + gutb::kRecordValue, value)) {
        return false;
    }
    // For kind 1 the value is a string number; for the kinds below it is an index into the number
    // table chosen by the width code.
    if (kind == 1) {
        text_ = context.string(value);
        return text_ != nullptr;
    }
    if (!context.number(getWidthCode(), (flags_ & gutb::kSignBit) != 0, value, number_)) {
        return false;
    }
    char printed[16];
    switch (kind) {
    case 2:
        text_ = number_ != 0 ? "true" : "false";
        return true;
    case 3:
        // This kind offers its value only as a number; text_ is not set here.
        return true;
    case 4:
        std::snprintf(printed, sizeof printed, "%d", number_);
        break;
    case 5:
        // At least six hex digits: 255 prints as 0000FF, while -1 takes eight, FFFFFFFF. The
        // longest decimal, -2147483648, needs 12 bytes with its terminator, so 16 are enough.
        std::snprintf(printed, sizeof printed, "%06X", static_cast<unsigned>(number_));
        break;
    default:
        printed[0] = '\0';
        break;
    }
    printed_ = printed;
    // text_ points into this node's own printed_, so a copied node would still refer to the text
    // of the node it came from.
    text_ = printed_.c_str();
    return true;
}

} // namespace tvn::gui
