#pragma once
// What the font benchmarks share: the two fonts they measure and the line of
// Japanese characters both time.
#include <cstdint>
#include <fstream>
#include <vector>

namespace font_bench {

inline constexpr const char* kLatinPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kCjkPath = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";

inline std::vector<std::uint8_t> readFont(const char* path)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    const std::streamoff size = in.tellg();
    std::vector<std::uint8_t> bytes(size > 0 ? static_cast<std::size_t>(size) : 0);
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
    return bytes;
}

// 200 kana and kanji, ascending: 83 hiragana, 83 katakana and the first 34
// kanji of the unified block.
inline std::vector<std::uint32_t> japaneseLine()
{
    std::vector<std::uint32_t> characters;
    for (std::uint32_t c = 0x3041; c <= 0x3093; ++c) {
        characters.push_back(c);
    }
    for (std::uint32_t c = 0x30A1; c <= 0x30F3; ++c) {
        characters.push_back(c);
    }
    for (std::uint32_t c = 0x4E00; characters.size() < 200; ++c) {
        characters.push_back(c);
    }
    return characters;
}

} // namespace font_bench
