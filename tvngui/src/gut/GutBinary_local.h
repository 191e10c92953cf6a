#pragma once
// The ".gutb" file image and its per-element nodes. The format carries no
// bounds of its own, so every offset, table index and string read here is
// checked against the image; a failed check makes the caller refuse the file.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tvn::gui {

// Little-endian layout of the 32-byte header and of an element record.
namespace gutb {
inline constexpr std::uint32_t kHeaderSize = 32;
inline constexpr std::uint32_t kSizeField = 4;
inline constexpr std::uint32_t kCountField = 12;
inline constexpr std::uint32_t kStringTableField = 16;
inline constexpr std::uint32_t kTable32Field = 20;
inline constexpr std::uint32_t kTable16Field = 24;
inline constexpr std::uint32_t kTable8Field = 28;
inline constexpr std::uint32_t kRecordName = 2;
inline constexpr std::uint32_t kRecordType = 4;
inline constexpr std::uint32_t kRecordFlags = 6;
inline constexpr std::uint32_t kRecordValue = 8;
inline constexpr std::uint32_t kKindMask = 0x0F;
inline constexpr std::uint32_t kWidthShift = 4;
inline constexpr std::uint32_t kWidthMask = 0x07;
inline constexpr std::uint32_t kSignBit = 0x80;
} // namespace gutb

class GutBinaryNode;

class GutBinaryContext {
public:
    // The image must hold at least the header.
    explicit GutBinaryContext(std::vector<char> image);
    GutBinaryContext(const GutBinaryContext&) = delete;
    GutBinaryContext& operator=(const GutBinaryContext&) = delete;
    ~GutBinaryContext();

    // Room for `count` nodes, kept in one block that never moves.
    void reserveNodes(std::uint32_t count);
    // The node of a record, or null when the record or anything it names
    // lies outside the image or all reserved nodes are used.
    const GutBinaryNode* readNode(std::uint32_t record);

    std::size_t size() const { return image_.size(); }
    bool readU8(std::uint64_t offset, std::uint32_t& out) const;
    bool readU16(std::uint64_t offset, std::uint32_t& out) const;
    bool readU32(std::uint64_t offset, std::uint32_t& out) const;
    // Null when the table entry or the string's NUL lies outside the image.
    const char* string(std::uint32_t number) const;
    // The number of a value record: width code 0/1/2 picks the 8/16/32-bit
    // table, 3-7 give 0; false when the index points outside the image.
    bool number(std::uint32_t widthCode, bool isSigned, std::uint32_t index, std::int32_t& out) const;

private:
    bool inside(std::uint64_t offset, std::uint64_t width) const { return offset + width <= image_.size(); }

    std::vector<char> image_;
    std::unique_ptr<GutBinaryNode[]> nodes_;
    std::uint32_t nodeCount_ = 0;
    std::uint32_t nodesUsed_ = 0;
    std::uint32_t stringTable_ = 0;
    std::uint32_t table32_ = 0;
    std::uint32_t table16_ = 0;
    std::uint32_t table8_ = 0;
};

class GutBinaryNode {
public:
    // False when the record or anything it names lies outside the image.
    bool read(const GutBinaryContext& context, std::uint32_t record);

    std::uint32_t getRecord() const { return record_; }
    const char* getName() const { return name_; }
    // The "xsi:type" value, or null.
    const char* getTypeString() const { return typeString_; }
    const char* getText() const { return text_; }
    std::uint32_t getValueKind() const { return flags_ & gutb::kKindMask; }
    std::uint32_t getWidthCode() const { return (flags_ >> gutb::kWidthShift) & gutb::kWidthMask; }
    // The record's number (value kinds 2 and up).
    std::int32_t getNumber() const { return number_; }

private:
    std::uint32_t record_ = 0;
    std::uint32_t flags_ = 0;
    std::int32_t number_ = 0;
    const char* name_ = nullptr;
    const char* typeString_ = nullptr;
    const char* text_ = nullptr;
    // Printed texts (kinds 4 and up) are made once and live with the node.
    std::string printed_;
};

} // namespace tvn::gui
