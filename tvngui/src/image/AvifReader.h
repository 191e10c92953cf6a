#pragma once
// The one AVIF reader of the program, in two steps so that a caller can apply
// its own allocator between them: the reader parses and decodes the first
// picture of the bytes, convertAvifInto turns it into 8-bit RGBA. The bytes
// stay the caller's and must outlive the reader.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

struct avifDecoder;

namespace tvn::gui {

struct AvifPicture {
    std::int32_t width = 0;
    std::int32_t height = 0;
};

class AvifReader {
public:
    AvifReader(const std::uint8_t* data, std::size_t size);
    ~AvifReader();
    AvifReader(const AvifReader&) = delete;
    AvifReader& operator=(const AvifReader&) = delete;

    // The size of the decoded picture, or nothing when the bytes did not
    // parse or decode or a side is 0 or above kMaxImageSide (the side limit
    // is applied while parsing, before the codec allocates).
    const std::optional<AvifPicture>& picture() const { return picture_; }

    // Converts the picture (of any bit depth) into `rgba`, which holds
    // width x height x 4 bytes; false without a picture or when the
    // conversion fails (the block's contents are then undefined).
    bool convertInto(std::uint8_t* rgba) const;

private:
    struct DecoderDeleter {
        void operator()(avifDecoder* decoder) const noexcept;
    };

    std::unique_ptr<avifDecoder, DecoderDeleter> decoder_;
    std::optional<AvifPicture> picture_;
};

} // namespace tvn::gui
