#pragma once
// The story-frame benchmarks' scene: the stage of KagBenchStage.h and a full
// text window over it, three lines of 28 Japanese glyphs, completely shown,
// whose glyphs are the atlas quads of a 30-pixel font, so a frame does all
// its per-glyph work without rasterising anything.
#include <cstdint>
#include <memory>
#include <string>

#include "KagBenchStage.h"
#include "game/app/krkrz/text/FreeTypeFontMesh.h"
#include "game/app/krkrz/text/KAGTextLayer.h"
#include "game/app/krkrz/module/KagPlay.h"

namespace dravel::bench {

constexpr int kStoryLines = 3;
constexpr int kStoryGlyphsPerLine = 28;
constexpr std::int32_t kStoryGlyphSide = 30;

class BenchTextLayer : public mirel::app::krkrz::KAGTextLayer {
protected:
    GlyphPtr textFontGlyph(char16_t code) override
    {
        auto glyph = std::make_shared<mirel::app::text::TextGlyph>();
        glyph->code = code;
        glyph->width = kStoryGlyphSide;
        glyph->height = kStoryGlyphSide;
        glyph->top = kStoryGlyphSide;
        glyph->advance = kStoryGlyphSide;
        glyph->mesh = std::make_shared<mirel::app::krkrz::GlyphComponentMesh>(1280, 720);
        glyph->mesh->buildPlainQuad({0.0f, 0.0f, 40.0f, 40.0f, 1024.0f, 1024.0f, 1.0f});
        return glyph;
    }
};

// Three lines of 28 hiragana and kanji.
inline std::string fullWindowText()
{
    static const char* const kCharacters[] = {"\xe3\x81\x82", "\xe3\x81\x84", "\xe6\x97\xa5", "\xe6\x9c\xac"};
    std::string text;
    for (int i = 0; i < kStoryLines * kStoryGlyphsPerLine; ++i) {
        text += kCharacters[i % 4];
    }
    return text;
}

// Starts the stage afresh and installs the full text window.
inline void startStoryScene()
{
    namespace krkrz = mirel::app::krkrz;
    startBenchStage();
    auto text = std::make_shared<BenchTextLayer>();
    text->layout().lineWidthChars = kStoryGlyphsPerLine;
    text->layout().lineWidthRatio = 0.0f;
    text->addText({}, fullWindowText(), 255);
    text->setOpacity(255);
    for (auto& entry : text->displayedEntries()) {
        entry.level = krkrz::KAGTextLayer::kFullLevel;
    }
    krkrz::Kag::setTextLayer(text);
}

} // namespace dravel::bench
