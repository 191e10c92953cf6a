// mkfcd OUT.fcd [--tone HZ] [--seconds S] [--rate HZ] [--channels 1|2]
//              [--loop] [--loop-start FRAME] [--loop-end FRAME]
// Writes one .fcd sound: a sine tone (default 440 Hz, 1 s, 48000 Hz, mono,
// half amplitude; rates 8000-192000) encoded as Ogg Vorbis behind the
// header. --loop marks the sound as looping (the whole sound unless loop
// points are given; a loop point implies --loop). The file name does not
// matter to the reader: the same bytes may be placed as a plain-path sound.
// Exit 0 written, 1 failed, 2 usage.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>

#include "fw/media/sound/FcdWriter.h"

namespace {

// Amplitude and encoder quality of every tone: loud enough to measure,
// small enough for fixtures.
constexpr float kAmplitude = 0.5f;
constexpr float kQuality = 0.1f;

struct Options {
    std::string out;
    double tone = 440.0;
    double seconds = 1.0;
    int rate = 48000;
    int channels = 1;
    tvn::sound::FcdHeader header;
};

template <typename T>
bool parseNumber(const char* text, T& value)
{
    const char* end = text + std::strlen(text);
    const auto [rest, error] = std::from_chars(text, end, value);
    return error == std::errc() && rest == end;
}

int usage()
{
    std::fprintf(stderr,
                 "usage: mkfcd OUT.fcd [--tone HZ] [--seconds S] [--rate HZ] [--channels 1|2]\n"
                 "             [--loop] [--loop-start FRAME] [--loop-end FRAME]\n");
    return 2;
}

bool parse(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        bool ok = true;
        if (arg == "--loop") {
            options.header.flags |= tvn::sound::kFcdFlagLoop;
            continue;
        }
        if (!arg.starts_with("--")) {
            if (!options.out.empty()) return false;
            options.out = arg;
            continue;
        }
        if (value == nullptr) return false;
        if (arg == "--tone") {
            ok = parseNumber(value, options.tone) && options.tone > 0.0;
        } else if (arg == "--seconds") {
            ok = parseNumber(value, options.seconds) && options.seconds > 0.0 && options.seconds <= 600.0;
        } else if (arg == "--rate") {
            ok = parseNumber(value, options.rate) && options.rate >= tvn::sound::kFcdMinRate &&
                 options.rate <= tvn::sound::kFcdMaxRate;
        } else if (arg == "--channels") {
            ok = parseNumber(value, options.channels) && options.channels >= 1 &&
                 options.channels <= tvn::sound::kFcdMaxChannels;
        } else if (arg == "--loop-start") {
            ok = parseNumber(value, options.header.loopStart);
            options.header.flags |= tvn::sound::kFcdFlagLoop;
        } else if (arg == "--loop-end") {
            ok = parseNumber(value, options.header.loopEnd);
            options.header.flags |= tvn::sound::kFcdFlagLoop;
        } else {
            ok = false;
        }
        if (!ok) return false;
        ++i;
    }
    return !options.out.empty();
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!parse(argc, argv, options)) {
        return usage();
    }
    const auto frames = tvn::sound::makeTone(options.tone, options.seconds, options.rate, options.channels, kAmplitude);
    const auto ogg = tvn::sound::encodeOggVorbis(frames, options.channels, options.rate, kQuality);
    if (ogg.empty()) {
        std::fprintf(stderr, "mkfcd: the encoder refused %d channel(s) at %d Hz\n", options.channels, options.rate);
        return 1;
    }
    const auto bytes = tvn::sound::makeFcd(options.header, ogg);
    std::ofstream out(options.out, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "mkfcd: cannot write %s\n", options.out.c_str());
        return 1;
    }
    return 0;
}
