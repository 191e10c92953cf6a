#pragma once
// A node that plays a flipbook (an animated WebP loaded as one texture per
// frame) on its rectangle, the frame chosen by the time since its movie was
// set. Element type "MovieNode", kind 9. No sound, no pause: after its last
// frame a movie that does not loop keeps showing it.
#include <cstdint>
#include <string>

#include "orlet/OlDwResource.h"
#include "../flipbook/GuiFlipbook.h"
#include "tvn/gui/GuiNode.h"
#include "IGuiMovieNode.h"

namespace tvn::gui {

class MovieNode : public GuiNode, public IGuiMovieNode {
public:
    explicit MovieNode(GuiWidget* owner = nullptr, GuiNode* parent = nullptr);
    ~MovieNode() override = default;

    GuiNode* getNode() override { return this; }
    IGuiNode* getNodeInterface() override { return this; }
    IGuiMovieNode* asMovieFace() override { return this; }
    MovieNode* asMovieNode() override { return this; }
    std::int32_t getKind() const override { return kKindNumberMovie; }

    // The base properties, then "URL" and the siblings after it.
    const GutElement* loadLayout(const GutElement& element) override;
    // A clone copies the base only: it starts without a movie.
    GuiNode* clone(GuiNode* parent) const override;

    // IGuiMovieNode. Setting the movie shown already loads it again and
    // restarts it.
    void setMovie(const char* name) override;
    const char* getURL() const override { return url_.c_str(); }
    GuiFlipbook* getFlipbook() const override { return flipbook_.get(); }

    // Seconds since the movie was set, as far as the node was updated.
    float getTime() const { return time_; }
    // The index of the frame drawn now; -1 without a flipbook or frames.
    std::int32_t getCurrentFrameIndex() const;

protected:
    void onPreUpdate(float dt) override { time_ += dt; }
    void onDraw() override;

private:
    std::string url_;
    float time_ = 0.0f;
    orlet::dw::OlRefPtr<GuiFlipbook> flipbook_;
};

} // namespace tvn::gui
