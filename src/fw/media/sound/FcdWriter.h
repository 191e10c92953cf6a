#pragma once
// Writes .fcd files: sample frames encoded with libvorbisenc behind the
// header. mkfcd, the tests and the benchmark make their sounds with it, so
// the reader is always checked against what this side writes.
#include <cstdint>
#include <span>
#include <vector>

#include "fw/media/sound/FcdFormat.h"

namespace tvn::sound {

// A sine of `frequency` Hz at `amplitude`, the same on every channel,
// interleaved.
std::vector<float> makeTone(double frequency, double seconds, int rate, int channels, float amplitude);

// One Ogg Vorbis stream of the interleaved `frames`; `quality` is
// libvorbisenc's -0.1..1. Empty when the encoder refuses the format.
std::vector<std::uint8_t> encodeOggVorbis(std::span<const float> frames, int channels, int rate, float quality);

// The header followed by `ogg`.
std::vector<std::uint8_t> makeFcd(const FcdHeader& header, std::span<const std::uint8_t> ogg);

} // namespace tvn::sound
