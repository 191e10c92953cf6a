#pragma once
// The fixture the KAG text layer's tests share (one suite, "TextLayer"):
// glyphs of fixed metrics, no fonts or GL.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "game/app/krkrz/text/KAGTextLayer.h"
#include "game/app/krkrz/module/KagPlay.h"
#include "game/app/krkrz/Renderer/Renderer.h"

namespace kag_text_layer_fixture {

namespace krkrz = mirel::app::krkrz;
using krkrz::KAGTextLayer;
using mirel::app::text::TextGlyph;
using mirel::app::text::TextHost;

// A code neither font can draw.
constexpr char16_t kUndrawable = 0x2603;

class FixedTextLayer : public KAGTextLayer {
public:
    GlyphPtr makeGlyph(char16_t code, std::uint8_t repeat) override
    {
        auto glyph = square(code);
        if (glyph != nullptr) {
            glyph->repeat = repeat;
        }
        return glyph;
    }

protected:
    GlyphPtr textFontGlyph(char16_t code) override { return square(code); }
    GlyphPtr rubyFontGlyph(char16_t code) override { return square(code); }

private:
    static GlyphPtr square(char16_t code)
    {
        if (code == kUndrawable) {
            return nullptr;
        }
        auto glyph = std::make_shared<TextGlyph>();
        glyph->code = code;
        glyph->width = 30;
        glyph->height = 30;
        glyph->top = 30;
        glyph->advance = 30;
        return glyph;
    }
};

// The text layer tests' fixture: a 1280 x 720 window and a text layer whose
// glyphs all measure 30 pixels; the window size and the module's text
// configuration go back afterwards.
class TextLayer : public ::testing::Test {
protected:
    void SetUp() override
    {
        krkrz::Renderer::setWindowSize(1280, 720);
        layer_ = std::make_unique<FixedTextLayer>();
        layer_->layout().penX = 0.0f;
        layer_->layout().penY = 0.0f;
    }
    void TearDown() override
    {
        krkrz::Kag::setTextConfig(nullptr);
        krkrz::Renderer::setWindowSize(800, 600);
    }

    std::vector<char16_t> pageTextOf(char16_t code, std::int32_t n)
    {
        layer_->pageText().clear();
        layer_->putChar(host_, code, n);
        return layer_->pageText();
    }

    std::unique_ptr<FixedTextLayer> layer_;
    TextHost host_{7, false, 0};
};

} // namespace kag_text_layer_fixture
