#pragma once
// Where the sound library's data comes from: a sound is named by an id and
// its bytes are read through a resource provider, never from a path, so the
// host decides where sounds live (its folders, packs or memory).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tvn::sound {

struct SoundResourceId {
    std::string name;
};

// Each sound belongs to one of eight categories whose volumes are set
// together. The callers use 1 UI and system effects, 4 menu music, 5 voices
// and 6 gallery samples; voices duck the others (SoundManager).
using SoundCategory = int;
inline constexpr SoundCategory kSoundCategoryCount = 8;
inline constexpr SoundCategory kVoiceCategory = 5;

// Called only from the library's own threads, never from the main thread.
// Negative results are errors.
class ISoundResourceProvider {
public:
    // Size in bytes of the sound's data.
    virtual std::int32_t getSize(const SoundResourceId& id) = 0;
    // Reads up to `size` bytes at `offset`; the bytes read (0 at the end).
    virtual std::int32_t readData(const SoundResourceId& id, std::int32_t offset, void* buffer, std::int32_t size) = 0;
    virtual ~ISoundResourceProvider();
};

// One block of memory, served for any id. With `copy` the provider keeps its
// own copy, so the caller may free its buffer at once; without it the caller
// keeps the block alive as long as the provider.
class SoundResourceProviderMemory final : public ISoundResourceProvider {
public:
    SoundResourceProviderMemory(const void* data, std::size_t size, bool copy);

    std::int32_t getSize(const SoundResourceId& id) override;
    std::int32_t readData(const SoundResourceId& id, std::int32_t offset, void* buffer, std::int32_t size) override;

private:
    std::vector<std::uint8_t> copy_;
    const std::uint8_t* data_;
    std::size_t size_;
};

} // namespace tvn::sound
