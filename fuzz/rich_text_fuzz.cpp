// GUI text as a text node prepares it: the rich-text tag conversions, then a
// synchronous measure-only request for the converted text with DejaVu Sans,
// once on one line and once wrapped at 60 pixels with ruby space and centred
// lines. What must hold: no conversion makes the text longer, and the
// measured sprite has finite, non-negative sizes and no textures.
//
// Input: the text itself (UTF-8 with tags and control codes, valid or not).
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "orlet/OlQID.h"
#include "../tvngui/src/text/FontRequest.h"
#include "tvn/gui/GuiFontCreator.h"
#include "../tvngui/src/text/GuiFontSprite.h"
#include "../tvngui/src/text/GuiRichTags.h"

namespace {

constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr std::int32_t kPixelSize = 20;
constexpr std::int32_t kWrapWidth = 60;
constexpr std::int32_t kCentreAlignment = 4;

void check(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

// One creator for every input: loading the font per input would be most of
// the run.
class MeasuringCreator {
public:
    MeasuringCreator() : creator_(1)
    {
        creator_.initialize();
        loaded_ = creator_.loadFont(label(), kFontPath);
    }
    ~MeasuringCreator() { creator_.terminate(); }
    MeasuringCreator(const MeasuringCreator&) = delete;
    MeasuringCreator& operator=(const MeasuringCreator&) = delete;

    static orlet::OlQID label() { return orlet::OlQID("fuzz"); }
    bool loaded() const { return loaded_; }

    void measure(const std::string& text, bool wrapped)
    {
        using namespace tvn::gui::textflag;
        const std::uint32_t flags = kSynchronous | kMeasureOnly | (wrapped ? kRubySpace : 0u);
        orlet::dw::OlRefPtr<tvn::gui::GuiFontSprite> sprite =
            creator_.createFont(label(), orlet::OlQID(), text, kPixelSize, 0, 0, 0, wrapped ? kWrapWidth : 0,
                                wrapped ? kCentreAlignment : 0, false, wrapped, false, false, flags, 0, 0);
        check(sprite.get() != nullptr);
        const float width = sprite->getWidth();
        const float height = sprite->getHeight();
        check(std::isfinite(width) && width >= 0.0f);
        check(std::isfinite(height) && height >= 0.0f);
        check(sprite->getTextureBytes() == 0);
    }

private:
    tvn::gui::GuiFontCreator creator_;
    bool loaded_ = false;
};

MeasuringCreator& measuringCreator()
{
    static MeasuringCreator shared;
    return shared;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    if (tvn::gui::convertColorTags(text)) {
        check(text.size() < size);
        tvn::gui::convertColorEndTags(text);
    }
    bool hasRuby = false;
    const std::size_t beforeRichTags = text.size();
    tvn::gui::convertRichTags(text, hasRuby);
    check(text.size() <= beforeRichTags);
    check(!hasRuby || text.size() < beforeRichTags);

    MeasuringCreator& creator = measuringCreator();
    // The font comes with the system's packages; without it nothing is measured.
    check(creator.loaded());
    creator.measure(text, false);
    creator.measure(text, true);
    return 0;
}
