// Text images: a request made from createFont's arguments, rendered here for
// a synchronous request or on a worker, measured, sized and drawn.
#include "tvn/gui/GuiFontCreator.h"

#include "TextImageDraw.h"
#include "TextImageMetrics.h"
#include "orlet/OlLogger.h"
#include "tvn/gui/FontContext.h"
#include "TextImageLayout.h"

namespace tvn::gui {

namespace {

// Stands in when the main font has no parameters or its LineBreak is 0.
constexpr float kDefaultLineSpacing = 1.5f;

} // namespace

// Gathers what rendering needs so that a worker can do it later. The parameters and the line-break
// lists are held by pointer, so they have to stay in place until the request has been rendered.
FontRequest GuiFontCreator::makeRequest(const orlet::OlQID& font, const orlet::OlQID& subFont, const std::string& text,
                                        std::int32_t pixelSize, std::int32_t outline, std::int32_t dropShadow,
                                        std::int32_t blur, std::int32_t wrapWidth, std::int32_t alignment,
                                        bool fixedPitch, bool wrap, bool useConfiguredLineSpacing, std::uint32_t flags,
                                        std::int32_t outlineMiddle, std::int32_t outlineBack) const
{
    FontRequest request;
    request.mainParam = findFontParam(font);
    request.subParam = findFontParam(subFont);
    if (useConfiguredLineSpacing) {
        float factor = request.mainParam != nullptr && request.mainParam->LineBreak != 0.0f
                           ? request.mainParam->LineBreak
                           : kDefaultLineSpacing;
        // A positive override wins over the configured LineBreak, but just for requests that carry
        // the flag.
        if ((flags & textflag::kUseLineSpacingOverride) != 0 && lineSpacingOverride_ > 0.0f) {
            factor = lineSpacingOverride_;
        }
        // The fraction is cut off: 15 pixels at 1.5 gives 22, not 22.5.
        request.lineHeight = static_cast<std::int32_t>(static_cast<float>(pixelSize) * factor);
    } else {
        request.lineHeight = pixelSize + 2;
    }
    request.fixedLineHeight = useConfiguredLineSpacing;
    request.style.assign(font, subFont, pixelSize, nativeHinting_, flags, outline, outlineMiddle, outlineBack,
                         dropShadow, blur);
    request.text = text;
    if (request.subParam != nullptr) {
        request.subOffset = request.subParam->SubOffset;
    }
    if (request.mainParam != nullptr) {
        request.ruby = request.mainParam->Ruby;
        request.offsetY = request.mainParam->OffsetY;
    }
    // The sub font decides whenever it has parameters, even if its value is false; the main font
    // is asked only when it has none.
    request.parent = request.subParam != nullptr    ? request.subParam->Parent
                     : request.mainParam != nullptr ? request.mainParam->Parent
                                                    : false;
    request.wrapWidth = wrapWidth;
    request.alignment = alignment;
    request.fixedPitch = fixedPitch;
    request.wrap = wrap;
    request.reportOverflow = reportOverflow_;
    request.lineHeadChars = &lineHeadChars_;
    request.lineEndChars = &lineEndChars_;
    // Created now rather than when rendering, so that createFont can hand it out while the request
    // is still queued.
    request.sprite = orlet::dw::OlRefPtr<GuiFontSprite>(new GuiFontSprite);
    return request;
}

orlet::dw::OlRefPtr<GuiFontSprite> GuiFontCreator::createFont(
    const orlet::OlQID& font, const orlet::OlQID& subFont, const std::string& text, std::int32_t pixelSize,
    std::int32_t outline, std::int32_t dropShadow, std::int32_t blur, std::int32_t wrapWidth, std::int32_t alignment,
    bool fixedPitch, bool wrap, bool /*unusedFlag*/, bool useConfiguredLineSpacing, std::uint32_t flags,
    std::int32_t outlineMiddle, std::int32_t outlineBack)
{
    FontRequest request = makeRequest(font, subFont, text, pixelSize, outline, dropShadow, blur, wrapWidth, alignment,
                                      fixedPitch, wrap, useConfiguredLineSpacing, flags, outlineMiddle, outlineBack);
    // Taken before the request is moved into a queue, after which its own sprite reference can no
    // longer be relied on.
    orlet::dw::OlRefPtr<GuiFontSprite> sprite = request.sprite;
    requestCount_.fetch_add(1, std::memory_order_relaxed);
    if ((flags & textflag::kMeasureOnly) != 0) {
        measureRequestCount_.fetch_add(1, std::memory_order_relaxed);
    }
    // A synchronous request is rendered on the calling thread before the return. Otherwise the
    // caller gets the sprite at once and a worker fills it in later.
    if ((flags & textflag::kSynchronous) != 0) {
        renderRequest(request);
    } else {
        queueRequest(std::move(request));
    }
    return sprite;
}

// Measures the text, sets the sprite's size and then draws. Without a sprite or a main face it
// returns an empty layout and touches nothing.
TextLayout GuiFontCreator::renderRequest(const FontRequest& request)
{
    if (!request.sprite) {
        return {};
    }
    FontContext context(*this, request.style);
    FT_Face main = context.getMainFace();
    if (main == nullptr) {
        return {};
    }
    // The face is reused from one request to the next, so the style bits are replaced, not added;
    // a style left by the previous request would otherwise show up in this one.
    main->style_flags = (main->style_flags & ~static_cast<FT_Long>(textflag::kFaceStyleBits)) |
                        static_cast<FT_Long>(request.style.flags & textflag::kFaceStyleBits);
    const FontMeasures measures = computeFontMeasures(context, request);
    const std::u16string text = decodeRequestText(request.text);
    FaceMetricsSource source(*this, context);
    GuiFontSprite& sprite = *request.sprite;
    TextLayout layout = measureText(request, measures, text, source, sprite.ruby());
    applyLayoutToSprite(request, measures, layout, sprite);
    // The layout has already reached the sprite by now, so a measuring request gets its size
    // without any drawing.
    if ((request.style.flags & textflag::kMeasureOnly) != 0) {
        return layout;
    }
    // One side over the limit is enough to skip the drawing; the sprite keeps the measured size
    // and the caller still gets the layout.
    if (layout.imageWidth > kMaxTextImageSide || layout.imageHeight > kMaxTextImageSide) {
        orlet::OlLogger::warn("[tvngui] text image too large: %dx%d", layout.imageWidth, layout.imageHeight);
        return layout;
    }
    drawTextImage(context, request, measures, text, layout);
    return layout;
}

} // namespace tvn::gui
