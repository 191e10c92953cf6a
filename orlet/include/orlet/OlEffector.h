#pragma once
// Counted effect objects of the draw layer. The glow and the blur take their
// requests and keep the last one, for diagnostics and tests; this system
// draws neither effect.
#include <optional>
#include <vector>

#include "orlet/OlDwResource.h"
#include "orlet/OlMemory.h"
#include "orlet/OlTexture.h"

namespace orlet::dw {

class OlEffector : public OlRefCountedAttr<noncopyable, int> {};

// One picture a glow surrounds, in screen pixels.
struct OlGlowImage {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    OlRefPtr<OlTexture> texture;
};

// The glow itself: where and how large it is drawn, its colour as fractions
// and its size in pixels.
struct OlGlowRequest {
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float width = 0.0f;
    float height = 0.0f;
    float red = 0.0f;
    float green = 0.0f;
    float blue = 0.0f;
    float alpha = 0.0f;
    int size = 0;
};

class OlGlow : public OlRefCountedAttr<noncopyable, int> {
public:
    // A first image starts the set of the next glow afresh.
    void addImage(float x, float y, float width, float height, OlTexture* texture, bool first)
    {
        if (first) {
            images_.clear();
        }
        images_.push_back({x, y, width, height, OlRefPtr<OlTexture>(texture)});
    }
    void drawGlow(const OlGlowRequest& request) { lastGlow_ = request; }

    // The images since the last first one.
    const std::vector<OlGlowImage>& getImages() const { return images_; }
    const std::optional<OlGlowRequest>& getLastGlow() const { return lastGlow_; }

private:
    std::vector<OlGlowImage> images_;
    std::optional<OlGlowRequest> lastGlow_;
};

struct OlBlurRequest {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    int level = 0;
};

class OlBlur : public OlRefCountedAttr<noncopyable, int> {
public:
    void drawBlur(const OlBlurRequest& request) { lastBlur_ = request; }
    const std::optional<OlBlurRequest>& getLastBlur() const { return lastBlur_; }

private:
    std::optional<OlBlurRequest> lastBlur_;
};

} // namespace orlet::dw
