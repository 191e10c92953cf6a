#pragma once
// Decodes one .fcd sound through its resource provider, a buffer at a time:
// the header, a check that the Ogg stream ends on a whole final page (a cut
// file is refused before it plays), then libvorbisfile over callbacks that
// read through the provider. Frames come out as interleaved stereo floats, a
// mono sound on both sides. Used by one thread at a time.
#include <vorbis/vorbisfile.h>

#include <cstdint>
#include <memory>

#include "dravel/fw/media/SoundResource.h"
#include "fw/media/sound/FcdFormat.h"

namespace tvn::sound {

class FcdStream {
public:
    FcdStream(std::shared_ptr<ISoundResourceProvider> provider, SoundResourceId id);
    ~FcdStream();
    FcdStream(const FcdStream&) = delete;
    FcdStream& operator=(const FcdStream&) = delete;

    // Reads and checks the header and the stream; false on bad data, with
    // the reason in error().
    bool open();
    const char* error() const { return error_; }

    int sampleRate() const { return rate_; }
    std::int64_t totalFrames() const { return total_; }
    bool fileLoops() const { return header_.loops(); }
    // The range a looping playback repeats: the file's loop points when it
    // has them, else the whole sound.
    std::int64_t loopStart() const;
    std::int64_t loopEnd() const;

    // Moves to `frame` frames from the start (the end when beyond it);
    // false on bad data.
    bool seek(std::int64_t frame);
    // The next frame read() decodes.
    std::int64_t position() const { return frame_; }
    // Decodes up to `frames` frames into `out` (two floats a frame); with
    // `loop` the stream goes back to the loop start at the loop end. The
    // frames decoded, fewer only at the end; -1 on bad data.
    int read(float* out, int frames, bool loop);

private:
    static std::size_t readCallback(void* buffer, std::size_t size, std::size_t count, void* source);
    static int seekCallback(void* source, ogg_int64_t offset, int whence);
    static long tellCallback(void* source);

    bool fail(const char* reason);
    bool readFully(std::int64_t offset, void* buffer, std::int64_t count);
    bool endsOnFinalPage();

    std::shared_ptr<ISoundResourceProvider> provider_;
    SoundResourceId id_;
    FcdHeader header_;
    OggVorbis_File file_{};
    const char* error_ = nullptr;
    std::int64_t size_ = 0;   // bytes of the Ogg stream
    std::int64_t offset_ = 0; // vorbisfile's read position in the stream
    std::int64_t total_ = 0;  // frames of the sound
    std::int64_t frame_ = 0;
    int channels_ = 0;
    int rate_ = 0;
    bool opened_ = false;
};

} // namespace tvn::sound
