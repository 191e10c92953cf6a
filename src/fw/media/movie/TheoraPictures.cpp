/*
 * Turns Theora packets into timed RGBA pictures. headerIn collects the headers, start() checks
 * what they declare and creates the decoder, and decode() may be called only after that, with the
 * data packets in stream order. The running frame count gives each picture its time.
 */
#include "fw/media/movie/TheoraPictures.h"

#include "fw/media/movie/YCbCrToRgba.h"

namespace tvn::movie {

TheoraPictures::TheoraPictures()
{
    th_info_init(&info_);
    th_comment_init(&comment_);
}

TheoraPictures::~TheoraPictures()
{
    if (decoder_ != nullptr) {
        th_decode_free(decoder_);
    }
    // Still set when the movie was given up before start() created a decoder.
    th_setup_free(setup_);
    th_comment_clear(&comment_);
    th_info_clear(&info_);
}

int TheoraPictures::headerIn(const ogg_packet& packet)
{
    // The codec takes a non-const packet but does not change it.
    return th_decode_headerin(&info_, &comment_, &setup_, const_cast<ogg_packet*>(&packet));
}

bool TheoraPictures::start(const char*& why)
{
    if (setup_ == nullptr) {
        why = "incomplete Theora headers";
        return false;
    }
    // Multiplied in 64 bits, since 65536 by 65536 would wrap to 0 in 32 bits and pass the limit.
    const std::uint64_t framePixels = static_cast<std::uint64_t>(info_.frame_width) * info_.frame_height;
    if (info_.frame_width > kMaxSide || info_.frame_height > kMaxSide || framePixels > kMaxPixels) {
        why = "picture too large";
        return false;
    }
    if (info_.pic_width == 0 || info_.pic_height == 0 ||
        info_.pic_x + static_cast<std::uint64_t>(info_.pic_width) > info_.frame_width ||
        info_.pic_y + static_cast<std::uint64_t>(info_.pic_height) > info_.frame_height) {
        why = "picture outside its frame";
        return false;
    }
    if (info_.pixel_fmt != TH_PF_420 && info_.pixel_fmt != TH_PF_422 && info_.pixel_fmt != TH_PF_444) {
        why = "unknown pixel format";
        return false;
    }
    framesPerSecond_ = static_cast<double>(info_.fps_numerator) / info_.fps_denominator;
    // Written as a negated range so that NaN, which 0/0 gives, is refused; a zero denominator
    // under any other numerator gives infinity and fails the upper limit.
    if (!(framesPerSecond_ >= kMinFramesPerSecond && framesPerSecond_ <= kMaxFramesPerSecond)) {
        why = "frame rate out of range";
        return false;
    }
    decoder_ = th_decode_alloc(&info_, setup_);
    // The decoder keeps what it needs from the setup data, so this can go now; the null stops the
    // destructor from freeing it twice.
    th_setup_free(setup_);
    setup_ = nullptr;
    if (decoder_ == nullptr) {
        why = "Theora decoder refused the headers";
        return false;
    }
    return true;
}

TheoraPictures::Result TheoraPictures::decode(const ogg_packet& packet, MoviePicture& picture)
{
    const int result = th_decode_packetin(decoder_, &packet, nullptr);
    if (result == TH_DUPFRAME) {
        // A repeat still takes up its time slot. At 25 frames per second, a picture, a repeat and
        // a picture give times 0.00 and 0.08, so the first stays up for both slots.
        ++frames_;
        return Result::NoPicture;
    }
    th_ycbcr_buffer planes;
    if (result != 0 || th_decode_ycbcr_out(decoder_, planes) != 0) {
        return Result::Failed;
    }
    // The picture rectangle comes from the headers and the planes from the codec, so both are
    // compared before any pixel is converted.
    if (!chromaPlanesMatch(planes, info_.pixel_fmt) ||
        static_cast<std::uint64_t>(info_.pic_x) + info_.pic_width > static_cast<std::uint64_t>(planes[0].width) ||
        static_cast<std::uint64_t>(info_.pic_y) + info_.pic_height > static_cast<std::uint64_t>(planes[0].height)) {
        return Result::Failed;
    }
    picture.time = static_cast<double>(frames_) / framesPerSecond_;
    ++frames_;
    // Four bytes per pixel: 640x360 takes 921,600 bytes, the size MovieDecoder counts against its
    // limit.
    picture.rgba.resize(static_cast<std::size_t>(info_.pic_width) * info_.pic_height * 4);
    convertYCbCrToRgba(planes, info_.pixel_fmt, static_cast<int>(info_.pic_x), static_cast<int>(info_.pic_y), width(),
                       height(), picture.rgba.data());
    return Result::Picture;
}

} // namespace tvn::movie
