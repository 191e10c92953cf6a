#pragma once
// Encodes mkogv's movie: a Theora track of the test pattern and, when asked,
// a Vorbis track of the tone, interleaved in time order in one Ogg file.
#include <cstdint>
#include <string>
#include <vector>

namespace mkogv {

struct OgvSettings {
    int width = 320;
    int height = 240;
    double seconds = 2.0;
    bool audio = true;
    // No moving bar: every frame alike.
    bool still = false;
};

// The file's bytes; empty with `error` set when an encoder refuses.
std::vector<std::uint8_t> writeOgv(const OgvSettings& settings, std::string& error);

// Computes every page's checksum afresh, so that bytes changed on purpose
// reach the decoders instead of being dropped as a damaged page. Stops at
// the first byte that does not start a whole page.
void restampPages(std::vector<std::uint8_t>& file);

} // namespace mkogv
