#pragma once
// What the font benchmarks share: the two fonts they measure, loaded into a
// font creator and as bare FreeType faces, and the line of Japanese
// characters both time.
#include <cstdint>
#include <fstream>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "orlet/OlQID.h"
#include "tvn/gui/GuiFontCreator.h"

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

// Both fonts in a one-worker creator and as bare faces on a library of the
// benchmark's own, over one copy of the bytes each.
class Fonts {
public:
    Fonts() : latinBytes_(readFont(kLatinPath)), cjkBytes_(readFont(kCjkPath)), creator_(1)
    {
        creator_.initialize();
        creator_.loadFontFromMemory(latinLabel(), latinBytes_.data(), latinBytes_.size(), kLatinPath);
        creator_.loadFontFromMemory(cjkLabel(), cjkBytes_.data(), cjkBytes_.size(), kCjkPath);
        FT_Init_FreeType(&library_);
        FT_New_Memory_Face(library_, latinBytes_.data(), FT_Long(latinBytes_.size()), 0, &latinFace_);
        FT_New_Memory_Face(library_, cjkBytes_.data(), FT_Long(cjkBytes_.size()), 0, &cjkFace_);
        FT_Select_Charmap(latinFace_, FT_ENCODING_UNICODE);
        FT_Select_Charmap(cjkFace_, FT_ENCODING_UNICODE);
    }
    ~Fonts()
    {
        FT_Done_Face(cjkFace_);
        FT_Done_Face(latinFace_);
        FT_Done_FreeType(library_);
        creator_.terminate();
    }
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    static orlet::OlQID latinLabel() { return orlet::OlQID("latin"); }
    static orlet::OlQID cjkLabel() { return orlet::OlQID("cjk"); }
    tvn::gui::GuiFontCreator& creator() { return creator_; }
    FT_Library library() const { return library_; }
    FT_Face bareFace(bool cjk) const { return cjk ? cjkFace_ : latinFace_; }
    // False when the Debian fonts are missing.
    bool ready() const
    {
        return creator_.hasFont(latinLabel()) && creator_.hasFont(cjkLabel()) && cjkFace_ != nullptr &&
               latinFace_ != nullptr;
    }

private:
    std::vector<std::uint8_t> latinBytes_;
    std::vector<std::uint8_t> cjkBytes_;
    tvn::gui::GuiFontCreator creator_;
    FT_Library library_ = nullptr;
    FT_Face latinFace_ = nullptr;
    FT_Face cjkFace_ = nullptr;
};

// One set of fonts for every benchmark of the executable.
inline Fonts& fonts()
{
    static Fonts shared;
    return shared;
}

} // namespace font_bench
