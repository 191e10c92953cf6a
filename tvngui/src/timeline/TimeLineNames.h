#pragma once
// Keys of the element names and words timelines read, computed at compile
// time with the same CRC-32 as gutKey.
#include <cstdint>
#include <string_view>

namespace tvn::gui::timeline {

constexpr std::uint32_t crcKey(std::string_view text)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (char c : text) {
        crc ^= static_cast<std::uint8_t>(c);
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc & 1u) != 0 ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
        }
    }
    return text.empty() ? 0 : ~crc;
}

// TimeLine element.
inline constexpr std::uint32_t kFps = crcKey("Fps");
inline constexpr std::uint32_t kKeyFrameListContainer = crcKey("KeyFrameListContainer");
inline constexpr std::uint32_t kAnimationKeyFrameListBase = crcKey("AnimationKeyFrameListBase");
inline constexpr std::uint32_t kKeys = crcKey("Keys");
inline constexpr std::uint32_t kAnimationKey = crcKey("AnimationKey");

// Common key elements.
inline constexpr std::uint32_t kFrame = crcKey("Frame");
inline constexpr std::uint32_t kInterpolationType = crcKey("InterpolationType");

// Value elements per kind.
inline constexpr std::uint32_t kAlpha = crcKey("Alpha");
inline constexpr std::uint32_t kChipIndex = crcKey("ChipIndex");
inline constexpr std::uint32_t kAddColor = crcKey("AddColor");
inline constexpr std::uint32_t kMulColor = crcKey("MulColor");
inline constexpr std::uint32_t kLabelType = crcKey("LabelType");
inline constexpr std::uint32_t kLabel = crcKey("Label");
inline constexpr std::uint32_t kJumpLabel = crcKey("JumpLabel");
inline constexpr std::uint32_t kMessageType = crcKey("MessageType");
inline constexpr std::uint32_t kMessage = crcKey("Message");
inline constexpr std::uint32_t kFilePath = crcKey("FilePath");
inline constexpr std::uint32_t kAutoKill = crcKey("AutoKill");
inline constexpr std::uint32_t kExtraData1 = crcKey("ExtraData1");
inline constexpr std::uint32_t kExtraData2 = crcKey("ExtraData2");
inline constexpr std::uint32_t kPosition = crcKey("Position");
inline constexpr std::uint32_t kRotate = crcKey("Rotate");
inline constexpr std::uint32_t kScale = crcKey("Scale");
inline constexpr std::uint32_t kTextColorValue = crcKey("TextColorValue");

// Label and message type words.
inline constexpr std::uint32_t kPlay = crcKey("Play");
inline constexpr std::uint32_t kStop = crcKey("Stop");
inline constexpr std::uint32_t kJump = crcKey("Jump");
inline constexpr std::uint32_t kTrigger = crcKey("Trigger");
inline constexpr std::uint32_t kAnime = crcKey("Anime");
inline constexpr std::uint32_t kSystem = crcKey("System");
inline constexpr std::uint32_t kEffect = crcKey("Effect");

// The "xsi:type" of a key frame list, by track kind (any name with these keys will do).
inline constexpr std::uint32_t kTrackTypeKeys[] = {
    0x0AB7072Fu, // label
    0xB26E7168u, // message
    0x9A03C9AFu, // transform
    0x43D437A3u, // colour
    0xB481CCC2u, // alpha
    0x212D95AAu, // chip index
    0xF9500AD0u, // text colour
};

// The same check as zlib's own test vector.
static_assert(crcKey("123456789") == 0xCBF43926u);

} // namespace tvn::gui::timeline
