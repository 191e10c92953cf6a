#pragma once
// The values kept in the save database: named integers, strings, thumbnail
// records and raw pixel blocks, and the byte layout of one object record.
//
// Record (all numbers big-endian): type, version and data size as 8-byte
// sign-extended fields, the name and a NUL, then the data. A reader takes
// only the low 32 bits of each header field.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "orlet/OlMemory.h"

namespace dravel::fw::db {

class DatabaseObjectThumbnail;
class DatabaseObjectString;
class DatabaseObjectInteger;
class DatabaseObjectRawPixel;

// A slot's thumbnail: three caller texts, the save time (0 = empty slot) and
// an optional pixel block from the counting allocator, owned by whoever
// holds the record.
struct ThumbnailInfo {
    static constexpr std::size_t kTextSize = 128; // with the NUL

    char text1[kTextSize] = {};
    char text2[kTextSize] = {};
    char text3[kTextSize] = {};
    std::int64_t time = 0;
    std::uint8_t* pixels = nullptr;
    std::int32_t pixelLength = 0;
};

// Frees the record's pixel block and clears the pointer and length.
void releaseThumbnailPixels(ThumbnailInfo& info);

class DatabaseObject : public orlet::OlMemoryObjectAttr<orlet::noncopyable> {
public:
    enum Type : std::int32_t {
        kInteger = 1,
        kString = 2,
        kThumbnail = 3,
        kRawPixel = 4,
    };
    static constexpr std::size_t kRecordHeaderSize = 24;

    virtual std::int32_t getType() const = 0;
    // Bytes that write() produces.
    virtual std::int32_t getSize() const = 0;
    virtual std::int32_t getVersion() const { return 1; }
    virtual void write(std::uint8_t* destination) const = 0;
    // Replaces the value by the one serialised at `source`, which holds
    // `length` bytes; false (value unspecified but valid) when they do not
    // hold one.
    virtual bool read(const std::uint8_t* source, std::size_t length) = 0;

    virtual DatabaseObjectThumbnail* asThumbnail() { return nullptr; }
    virtual DatabaseObjectString* asString() { return nullptr; }
    virtual DatabaseObjectInteger* asInteger() { return nullptr; }
    virtual DatabaseObjectRawPixel* asRawPixel() { return nullptr; }

    virtual ~DatabaseObject() = default;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    // Bytes of this object's record: header, name, NUL, data.
    std::size_t recordLength() const;
    // Writes the record; `destination` has room for recordLength() bytes.
    void writeRecord(std::uint8_t* destination) const;

    // A new object of the kind `type` names (null for any other code), with
    // the default value, or a copy of `source`'s value when it is of the
    // same kind. The name is not copied.
    static DatabaseObject* create(std::int32_t type, const DatabaseObject* source = nullptr);

    // Parses the record at `record` within `available` bytes. `recordLength`
    // receives 25 + name length + data size whenever the header and name
    // could be read (0 otherwise), so a caller can step over a record that
    // yields null: an unknown type, another version, or data that does not
    // read. A record that does not fit `available` yields null as well.
    static std::unique_ptr<DatabaseObject> parseRecord(const std::uint8_t* record, std::size_t available,
                                                       std::size_t& recordLength);

private:
    std::string name_;
};

class DatabaseObjectInteger final : public DatabaseObject {
public:
    std::int32_t getType() const override { return kInteger; }
    std::int32_t getSize() const override { return 8; }
    void write(std::uint8_t* destination) const override;
    bool read(const std::uint8_t* source, std::size_t length) override;
    DatabaseObjectInteger* asInteger() override { return this; }

    std::int64_t value() const { return value_; }
    void setValue(std::int64_t value) { value_ = value; }

private:
    std::int64_t value_ = 0;
};

class DatabaseObjectString final : public DatabaseObject {
public:
    std::int32_t getType() const override { return kString; }
    std::int32_t getSize() const override { return std::int32_t(text_.size() + 1); }
    void write(std::uint8_t* destination) const override;
    bool read(const std::uint8_t* source, std::size_t length) override;
    DatabaseObjectString* asString() override { return this; }

    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }

private:
    std::string text_;
};

class DatabaseObjectThumbnail final : public DatabaseObject {
public:
    DatabaseObjectThumbnail() = default;
    ~DatabaseObjectThumbnail() override;

    std::int32_t getType() const override { return kThumbnail; }
    std::int32_t getSize() const override;
    void write(std::uint8_t* destination) const override;
    bool read(const std::uint8_t* source, std::size_t length) override;
    DatabaseObjectThumbnail* asThumbnail() override { return this; }

    const ThumbnailInfo& info() const { return info_; }
    // Frees the held pixels, copies the texts (at most 127 characters each)
    // and the time, and copies the pixel block when `info` has one.
    void setInfo(const ThumbnailInfo& info);
    // Hands the record with its pixel block to the caller; the object keeps
    // empty texts, time 0 and no pixels.
    ThumbnailInfo takeInfo();
    // Frees the pixel block, keeping texts and time.
    void dropPixels() { releaseThumbnailPixels(info_); }

private:
    ThumbnailInfo info_;
};

class DatabaseObjectRawPixel final : public DatabaseObject {
public:
    static constexpr std::size_t kWordCount = 614400;
    static constexpr std::int32_t kByteSize = std::int32_t(kWordCount * 8); // 4,915,200

    std::int32_t getType() const override { return kRawPixel; }
    std::int32_t getSize() const override { return kByteSize; }
    void write(std::uint8_t* destination) const override;
    bool read(const std::uint8_t* source, std::size_t length) override;
    DatabaseObjectRawPixel* asRawPixel() override { return this; }

    std::uint64_t* words() { return words_; }
    const std::uint64_t* words() const { return words_; }

private:
    std::uint64_t words_[kWordCount];
};

} // namespace dravel::fw::db
