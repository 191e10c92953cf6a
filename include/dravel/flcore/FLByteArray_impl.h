#pragma once
// The runtime's growable byte buffer with one position for reading and
// writing: typed little-endian values, raw bytes and text. It is also a
// standard character stream over its bytes; the stream buffer's read and
// write offsets are the position, and the operations that compute with the
// position refuse to when a direct stream use has moved one offset alone.
//
// At most 2^31 - 1 bytes: an operation whose end would pass that throws the
// overflow message and changes nothing.
#include <cstdint>
#include <istream>
#include <streambuf>

#include "dravel/flcore/FLString.h"
#include "dravel/flcore/FLVector_impl.h"
#include "dravel/flcore/fl_shared_base.h"
#include "dravel/flcore/fl_shared_ptr_type.h"

namespace dravel::fl::flash::utils {

class FLByteArray_impl;
using FLByteArrayPtr = flcore::fl_shared_ptr<FLByteArray_impl>;

class FLIDataInput2_decl {
public:
    virtual ~FLIDataInput2_decl() = default;
};

class FLIDataOutput2_decl {
public:
    virtual ~FLIDataOutput2_decl() = default;
};

// Reads at the position and moves it past what they read. A fixed-width read
// with fewer bytes left takes what there is as the value's low bytes.
class FLIDataInput_decl {
public:
    virtual ~FLIDataInput_decl() = default;
    virtual std::uint32_t bytesAvailable() = 0;
    virtual bool readBoolean() = 0;
    virtual std::int32_t readByte() = 0;
    // At most `count` bytes into `destination` at its position moved by
    // `offset` (clamped to its data).
    virtual void readBytes(const FLByteArrayPtr& destination, std::int32_t offset, std::uint32_t count) = 0;
    virtual void readBytes(const FLByteArrayPtr& destination, std::int32_t offset) = 0;
    virtual void readBytes(const FLByteArrayPtr& destination) = 0;
    virtual FLNumber readDouble() = 0;
    virtual FLNumber readFloat() = 0;
    virtual std::int32_t readInt() = 0;
    virtual std::int32_t readShort() = 0;
    virtual std::uint32_t readUnsignedByte() = 0;
    virtual std::uint32_t readUnsignedInt() = 0;
    virtual std::uint32_t readUnsignedShort() = 0;
    // The rest of the data, a leading EF BB BF skipped; never null.
    virtual FLString readUTF() = 0;
    // At most `count` bytes, nothing skipped; never null.
    virtual FLString readUTFBytes(std::uint32_t count) = 0;
};

// Writes at the position, extending the data with zeros up to it first, and
// moves the position past what they wrote.
class FLIDataOutput_decl {
public:
    virtual ~FLIDataOutput_decl() = default;
    virtual void writeBoolean(bool value) = 0;
    virtual void writeByte(std::int32_t value) = 0;
    // At most `count` bytes of `source` from its position + `offset`; the
    // source's position stays.
    virtual void writeBytes(const FLByteArrayPtr& source, std::uint32_t offset, std::uint32_t count) = 0;
    virtual void writeBytes(const FLByteArrayPtr& source, std::uint32_t offset) = 0;
    virtual void writeBytes(const FLByteArrayPtr& source) = 0;
    virtual void writeDouble(FLNumber value) = 0;
    // Rounded to a 32-bit float.
    virtual void writeFloat(FLNumber value) = 0;
    virtual void writeInt(std::int32_t value) = 0;
    virtual void writeShort(std::int32_t value) = 0;
    virtual void writeUnsignedInt(std::uint32_t value) = 0;
    // The text's bytes, no length and no byte-order mark; an empty text
    // writes nothing.
    virtual void writeUTF(const FLString& text) = 0;
    virtual void writeUTFBytes(const FLString& text) = 0;
};

class FLByteArray_impl : public FLBaseForShared_impl,
                         public FLIDataInput2_decl,
                         public FLIDataOutput2_decl,
                         public FLIDataOutput_decl,
                         public FLIDataInput_decl,
                         public std::iostream {
public:
    static constexpr std::uint32_t kMaxLength = 0x7FFFFFFF;

    // Its read and write areas span exactly the stored bytes. A position
    // beyond them leaves both offsets at the end and keeps the rest apart.
    class StreamBuff : public std::streambuf {
    public:
        StreamBuff();
        ~StreamBuff() override;
        StreamBuff(const StreamBuff&) = delete;
        StreamBuff& operator=(const StreamBuff&) = delete;

        std::uint32_t length() const { return static_cast<std::uint32_t>(bytes_->size()); }
        // Room before the storage grows again.
        std::uint32_t capacity() const { return static_cast<std::uint32_t>(bytes_->capacity()); }
        const char* data() const { return bytes_->data(); }
        char* data() { return bytes_->data(); }

        // The position; throws the getPos message when the read and write
        // offsets differ.
        std::uint32_t getPos() const;
        // Both offsets to exactly `position`, unchecked.
        void setPosition(std::uint32_t position);
        // Truncates, or appends zeros (growing to the larger of the need and
        // 1.5 times the capacity); the position is kept when it fits.
        void setLength(std::uint32_t length);
        // The read offset as fixed-width reads leave it, the write offset
        // following.
        std::uint32_t readAtPosition(unsigned char* into, std::uint32_t width);

    protected:
        // A stream write past the data: every write of the byte array
        // extends it first.
        int_type overflow(int_type c) override;

    private:
        std::uint32_t readOffset() const;
        std::uint32_t writeOffset() const;
        // Both areas over the data, both offsets at `position`.
        void place(std::uint32_t position);

        flcore::fl_shared_ptr<FLVector_impl<char>> bytes_;
        // How far a position set beyond the data lies past its end.
        std::uint32_t beyondEnd_ = 0;
    };

    FLByteArray_impl();
    ~FLByteArray_impl() override;

    const std::type_info& getTypeInfo() const override { return typeid(FLByteArray_impl); }
    // The whole content as text (a leading byte-order mark skipped); the
    // position is left as it was.
    FLString toString() const override;

    std::uint32_t length() const { return buff_.length(); }
    std::uint32_t position() const { return buff_.getPos(); }
    void setPosition(std::uint32_t position) { buff_.setPosition(position); }
    void setLength(std::uint32_t length) { buff_.setLength(length); }
    StreamBuff& streamBuff() { return buff_; }
    const StreamBuff& streamBuff() const { return buff_; }
    // `count` bytes at the position, the data extended first when short.
    void writeRawBytes(const void* data, std::uint32_t count);
    // The position moved by `distance`, clamped to 0 ... length.
    void movePosition(std::int32_t distance);

    std::uint32_t bytesAvailable() override;
    bool readBoolean() override;
    std::int32_t readByte() override;
    void readBytes(const FLByteArrayPtr& destination, std::int32_t offset, std::uint32_t count) override;
    void readBytes(const FLByteArrayPtr& destination, std::int32_t offset) override;
    void readBytes(const FLByteArrayPtr& destination) override;
    FLNumber readDouble() override;
    FLNumber readFloat() override;
    std::int32_t readInt() override;
    std::int32_t readShort() override;
    std::uint32_t readUnsignedByte() override;
    std::uint32_t readUnsignedInt() override;
    std::uint32_t readUnsignedShort() override;
    FLString readUTF() override;
    FLString readUTFBytes(std::uint32_t count) override;

    void writeBoolean(bool value) override;
    void writeByte(std::int32_t value) override;
    void writeBytes(const FLByteArrayPtr& source, std::uint32_t offset, std::uint32_t count) override;
    void writeBytes(const FLByteArrayPtr& source, std::uint32_t offset) override;
    void writeBytes(const FLByteArrayPtr& source) override;
    void writeDouble(FLNumber value) override;
    void writeFloat(FLNumber value) override;
    void writeInt(std::int32_t value) override;
    void writeShort(std::int32_t value) override;
    void writeUnsignedInt(std::uint32_t value) override;
    void writeUTF(const FLString& text) override;
    void writeUTFBytes(const FLString& text) override;

private:
    // The low `width` bytes of `value`, least significant first.
    void writeLittleEndian(std::uint64_t value, std::uint32_t width);
    // Up to `width` bytes at the position as the low bytes of the value.
    std::uint64_t readLittleEndian(std::uint32_t width);
    // The bytes from `position` to the end, a byte-order mark there skipped.
    FLString utfTextFrom(std::uint32_t position) const;

    mutable StreamBuff buff_;
};

} // namespace dravel::fl::flash::utils
