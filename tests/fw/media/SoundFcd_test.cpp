// The .fcd reader: what mkfcd writes decodes to the tone it was given, loop
// points hold, and damaged or lying data is refused before it plays.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Fixtures.h"
#include "SoundTestSupport.h"
#include "TempDir.h"
#include "fw/media/sound/FcdStream.h"

namespace tvn::sound {
namespace {

using test::memoryProvider;
using test::toneFcd;

int runMkfcd(const std::vector<std::string>& arguments)
{
    return dravel::test::runTool("mkfcd", arguments);
}

// Reads in pieces of at most 1000 frames, so a long request crosses loop points between and within
// many calls. A negative result is recorded as a failure without stopping the test, and zero means
// the sound has ended. Either one ends the loop, so callers learn how far it got from the size of
// the result, two floats to a frame.
std::vector<float> decodeAll(FcdStream& stream, int frames, bool loop)
{
    std::vector<float> out(std::size_t(frames) * 2);
    int done = 0;
    while (done < frames) {
        // The stream counts in frames and the buffer in floats, hence the doubled offset. The
        // minimum keeps the last piece inside the buffer.
        const int got = stream.read(out.data() + std::size_t(done) * 2, std::min(1000, frames - done), loop);
        EXPECT_GE(got, 0) << stream.error();
        if (got <= 0) break;
        done += got;
    }
    // Cuts off the zeros that were never written, which would otherwise pass for decoded silence.
    out.resize(std::size_t(done) * 2);
    return out;
}

TEST(FcdFile, MkfcdToneRoundTrip)
{
    dravel::test::TempDir dir;
    const std::string path = dir.file("tone.fcd");
    // The loop points are in frames: at 48000 a second they lie at 0.25 s and 0.75 s.
    ASSERT_EQ(runMkfcd({path, "--tone", "440", "--seconds", "1", "--loop-start", "12000", "--loop-end", "36000"}), 0);
    const std::string file = dir.read("tone.fcd");
    const std::vector<std::uint8_t> bytes(file.begin(), file.end());

    // "FCD1", version 1, loop flag, loop start 12000, loop end 36000.
    const std::uint8_t header[] = {'F', 'C', 'D', '1', 0, 1, 0, 1, 0, 0, 0x2e, 0xe0, 0, 0, 0x8c, 0xa0};
    ASSERT_GT(bytes.size(), sizeof header);
    // The numbers are big-endian, 0x2ee0 being 12000 and 0x8ca0 being 36000, so this comparison
    // fixes the byte order as well as the values.
    EXPECT_EQ(std::memcmp(bytes.data(), header, sizeof header), 0);
    EXPECT_EQ(std::memcmp(bytes.data() + sizeof header, "OggS", 4), 0);

    FcdStream stream(memoryProvider(bytes), {"tone"});
    ASSERT_TRUE(stream.open()) << stream.error();
    EXPECT_EQ(stream.sampleRate(), 48000);
    EXPECT_EQ(stream.totalFrames(), 48000);
    EXPECT_TRUE(stream.fileLoops());
    EXPECT_EQ(stream.loopStart(), 12000);
    EXPECT_EQ(stream.loopEnd(), 36000);

    // Asks for more than the 48000 frames there are. The file has its loop flag set, yet the false
    // passed here must win.
    const std::vector<float> pcm = decodeAll(stream, 60000, false);
    ASSERT_EQ(pcm.size(), 48000u * 2) << "without looping the sound ends at its length";
    int crossings = 0;
    float peak = 0.0f;
    for (std::size_t i = 2; i < pcm.size(); i += 2) {
        // A step of two floats stays on the left channel. A sine changes sign twice in each
        // period, so 440 periods give about 880 changes.
        crossings += (pcm[i - 2] < 0.0f) != (pcm[i] < 0.0f);
        peak = std::max(peak, std::abs(pcm[i]));
        ASSERT_EQ(pcm[i], pcm[i + 1]) << "a mono sound plays on both sides";
    }
    EXPECT_NEAR(crossings, 880, 10) << "440 Hz for one second";
    EXPECT_NEAR(peak, 0.5f, 0.05f);
}

TEST(FcdFile, LoopingRepeatsBetweenTheLoopPoints)
{
    FcdHeader header;
    header.flags = kFcdFlagLoop;
    header.loopStart = 6000;
    header.loopEnd = 18000;
    // A quarter second of this tone is 12000 frames, so half a second is 24000. The loop end thus
    // lies well inside the sound, and a reader that wrapped only at the end of the data would be
    // noticed.
    FcdStream stream(memoryProvider(toneFcd(0.5, header)), {"loop"});
    ASSERT_TRUE(stream.open()) << stream.error();
    // 24000 frames: to the loop end (18000), then 6000 from the loop start.
    EXPECT_EQ(decodeAll(stream, 24000, true).size(), 24000u * 2);
    // A reader that ignored the loop end would stand at 24000 here.
    EXPECT_EQ(stream.position(), 12000);

    // A file without loop points loops whole when the player asks for it.
    FcdStream whole(memoryProvider(toneFcd(0.25)), {"whole"});
    ASSERT_TRUE(whole.open()) << whole.error();
    EXPECT_FALSE(whole.fileLoops());
    EXPECT_EQ(decodeAll(whole, 30000, true).size(), 30000u * 2);
    // Two whole passes of 12000 frames and then 6000 of the third.
    EXPECT_EQ(whole.position(), 30000 - 2 * 12000);
}

// Serves its bytes but claims a size of its own.
class LyingProvider : public ISoundResourceProvider {
public:
    LyingProvider(std::vector<std::uint8_t> bytes, std::int32_t size) : bytes_(std::move(bytes)), size_(size) {}
    std::int32_t getSize(const SoundResourceId&) override { return size_; }
    std::int32_t readData(const SoundResourceId&, std::int32_t offset, void* buffer, std::int32_t size) override
    {
        // The signs are tested before the casts, since a negative offset would turn into a huge
        // unsigned one. An offset exactly at the end is no error and yields zero bytes.
        if (offset < 0 || size < 0 || std::size_t(offset) > bytes_.size()) return -1;
        // Limited by the bytes really held, not by the claimed size, so a claim that is too large
        // leads to a short read.
        const auto count = std::min<std::size_t>(std::size_t(size), bytes_.size() - std::size_t(offset));
        std::memcpy(buffer, bytes_.data() + offset, count);
        return std::int32_t(count);
    }

private:
    std::vector<std::uint8_t> bytes_;
    std::int32_t size_;
};

TEST(FcdFile, DamagedDataIsRefused)
{
    const std::vector<std::uint8_t> good = toneFcd(0.25);
    // Each call damages a fresh copy, so every case has a single fault.
    auto with = [&](std::size_t at, std::uint8_t value) {
        auto bytes = good;
        bytes[at] = value;
        return bytes;
    };
    auto cut = [&](std::size_t size) { return std::vector<std::uint8_t>(good.begin(), good.begin() + long(size)); };
    FcdHeader badLoop;
    badLoop.flags = kFcdFlagLoop;
    badLoop.loopEnd = 48000; // the sound has 12000 frames
    FcdHeader emptyLoop;
    emptyLoop.flags = kFcdFlagLoop;
    emptyLoop.loopStart = 5000;
    // Both points lie inside the 12000 frames, so only the loop's zero length is wrong.
    emptyLoop.loopEnd = 5000;
    auto trailing = good;
    trailing.insert(trailing.end(), {'j', 'u', 'n', 'k'});

    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    };
    // Offsets count from the start of the file: the magic at 0, the low byte of the version at 5,
    // that of the flags at 7, the Ogg data from 16. A cut at 10 therefore breaks the header, while
    // a cut at 16 leaves it whole with nothing behind it.
    const Case cases[] = {
        {"empty", {}, "file shorter than its header"},
        {"short header", cut(10), "file shorter than its header"},
        {"wrong magic", with(0, 'X'), "not an .fcd file"},
        {"version 2", with(5, 2), "unknown .fcd version"},
        {"unknown flag", with(7, 0x80), "unknown .fcd flags"},
        {"header only", cut(16), "Ogg stream cut short"},
        {"cut in the headers", cut(200), "Ogg stream cut short"},
        {"cut in the audio", cut(good.size() * 2 / 3), "Ogg stream cut short"},
        {"bytes appended", trailing, "Ogg stream cut short"},
        // The identification packet (behind the 16 + 28 header bytes) fails
        // its page's checksum.
        {"damaged first page", with(16 + 28 + 1, 'X'), "not an Ogg Vorbis stream"},
        {"loop end past the sound", makeFcd(badLoop, {good.begin() + 16, good.end()}), "loop points outside the sound"},
        {"empty loop", makeFcd(emptyLoop, {good.begin() + 16, good.end()}), "loop points outside the sound"},
    };
    for (const Case& c : cases) {
        FcdStream stream(memoryProvider(c.bytes), {c.what});
        // Even a cut in the audio has to show when the stream is opened, before a single frame is
        // read.
        EXPECT_FALSE(stream.open()) << c.what;
        EXPECT_STREQ(stream.error(), c.reason) << c.what;
    }

    // A provider whose size is wrong either way never makes the reader go
    // past what it has.
    for (const std::int32_t size : {std::int32_t(good.size() + 5000), std::int32_t(good.size() - 300), -2}) {
        // The bytes are good each time and only the claim is wrong: 5000 too many, 300 too few, or
        // negative. Which error is given is left open, only that there is one.
        FcdStream stream(std::make_shared<LyingProvider>(good, size), {"lying"});
        EXPECT_FALSE(stream.open()) << "claimed size " << size;
        EXPECT_NE(stream.error(), nullptr);
    }
}

} // namespace
} // namespace tvn::sound
