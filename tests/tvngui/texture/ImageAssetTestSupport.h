#pragma once
// What the image-asset tests share: a GL context (textures start on a GL
// placeholder), a manager rooted in a temporary folder, asset elements read
// from a layout written there, and the draw queue recorded instead of drawn.

// GLEW goes ahead of any other GL header.
#include "GlTestFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../GuiDrawRecorder.h"
#include "TempDir.h"
#include "orlet/OlTexture.h"
#include "tvn/gui/GuiManager.h"
#include "../../../tvngui/src/texture/GuiTexture.h"
#include "../../../tvngui/src/gut/GutDocument.h"
#include "tvn/gui/GuiWidget.h"
#include "tvn/gui/ImageAsset.h"

namespace tvn::gui::test {

using AssetRef = orlet::dw::OlRefPtr<ImageAsset>;

class ImageAssetFixture : public dravel::test::GlTestFixture {
protected:
    void SetUp() override
    {
        GlTestFixture::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        env_->color[0] = env_->color[1] = env_->color[2] = env_->color[3] = 1.0f;
        manager_ = std::make_unique<GuiManager>();
        manager_->setRootPath(temp_.path().string(), "");
    }

    void TearDown() override
    {
        manager_.reset();
        GlTestFixture::TearDown();
    }

    // The children of an ImageAssets element written as a layout file.
    const GutElement& readAssets(const std::string& children)
    {
        const std::string path = temp_.write("assets.gut", "<ImageAssets>" + children + "</ImageAssets>");
        document_ = std::make_unique<GutDocument>();
        EXPECT_EQ(document_->load(path.c_str(), true), GutDocument::kSuccess);
        return *document_->getFirstEntry();
    }

    // One asset read from `element`, its texture requested unless deferred.
    AssetRef readAsset(const std::string& element, bool defer)
    {
        const GutElement& assets = readAssets(element);
        AssetRef asset(new ImageAsset(manager_.get()));
        asset->loadFromElement(*assets.getFirstChild(), defer);
        return asset;
    }

    // Stands in for a finished load: a texture of that size, scale and kind.
    static void install(const ImageAsset& asset, int width, int height, int scale, std::uint8_t kind)
    {
        ASSERT_NE(asset.getTexture(), nullptr);
        orlet::dw::OlRefPtr<orlet::dw::OlTexture> texture;
        orlet::dw::OlTexture::wrapGlTexture(texture, 77, width, height);
        asset.getTexture()->install(texture, orlet::dw::kTextureRgba8888, asset.getTexture()->getPath(), scale, 0, kind,
                                    false, false);
    }

    // The texture pixels of the last quad queued: (x0, y0, x1, y1) as the
    // top-down draw maps them.
    GuiRectF drawnPixels(int width, int height)
    {
        target_.batches.clear();
        queue_->flushExplicit();
        if (target_.batches.empty() || target_.batches.back().vertices.size() < 4) {
            ADD_FAILURE() << "nothing was drawn";
            return {};
        }
        const auto& v = target_.batches.back().vertices;
        const std::size_t last = v.size() - 4;
        // P0 carries (u0, va) = (x0, y1), P3 (u1, vb) = (x1, y0).
        return {v[last].u * width, v[last + 3].v * height, v[last + 3].u * width, v[last].v * height};
    }

    dravel::test::TempDir temp_;
    std::unique_ptr<GuiManager> manager_;
    std::unique_ptr<GutDocument> document_;
    RecordingTarget target_;
    std::unique_ptr<orlet::dw::OlDwQueue> queue_ = std::make_unique<orlet::dw::OlDwQueue>(target_);
    std::unique_ptr<orlet::dw::OlDrawEnv> env_ = std::make_unique<orlet::dw::OlDrawEnv>();
    detail::ScopedGuiDrawTarget scope_{*queue_, *env_};
};

// An asset element: chips given as "x,y,w,h" items, then the other children.
inline std::string assetElement(const std::string& chips, const std::string& rest)
{
    return "<Asset><ChipList>" + chips + "</ChipList>" + rest + "</Asset>";
}

inline std::string chip(int x, int y, int width, int height)
{
    return "<Chip><Position><X>" + std::to_string(x) + "</X><Y>" + std::to_string(y) + "</Y></Position><Size><W>" +
           std::to_string(width) + "</W><H>" + std::to_string(height) + "</H></Size></Chip>";
}

// A widget "layer" of the manager, and room for one node of type `Node`,
// which goes before the widget.
template <class Node>
class NodeAssetFixture : public ImageAssetFixture {
protected:
    void SetUp() override
    {
        ImageAssetFixture::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        widget_.reset(new GuiWidget(orlet::OlQID("layer"), "layer"));
        widget_->setManager(manager_.get());
    }

    void TearDown() override
    {
        node_.reset();
        widget_.reset();
        ImageAssetFixture::TearDown();
    }

    orlet::dw::OlRefPtr<GuiWidget> widget_;
    std::unique_ptr<Node> node_;
};

} // namespace tvn::gui::test
