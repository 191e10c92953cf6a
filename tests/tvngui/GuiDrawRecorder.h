#pragma once
// What the GUI draw functions queue, recorded instead of drawn: a queue on a
// recording target and a draw environment of the test's own, put in place
// of the process-wide ones for the fixture's lifetime.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "../../tvngui/src/draw/GuiDrawTarget.h"
#include "orlet/OlDwDrawEnv.h"
#include "orlet/OlDwQueue.h"
#include "orlet/OlTexture.h"
#include "tvn/gui/Matrix4.h"

namespace tvn::gui::test {

struct RecordedBatch {
    orlet::dw::OlDwRenderState state;
    std::vector<orlet::dw::OlDwVertex> vertices;
    std::vector<orlet::dw::OlTexture*> textures;
    // Read while drawing: the queue gives its texture counts back right after.
    std::vector<std::uint32_t> textureNames;
    std::vector<int> textureWidths;
    bool explicitFlush = false;
};

class RecordingTarget : public orlet::dw::OlDwBatchTarget {
public:
    int maxTextureCount() const override { return 32; }
    void draw(const orlet::dw::OlDwBatch& batch) override
    {
        RecordedBatch recorded;
        recorded.state = batch.state;
        recorded.explicitFlush = batch.explicitFlush;
        recorded.vertices.assign(batch.vertices, batch.vertices + batch.vertexCount);
        recorded.textures.assign(batch.textures, batch.textures + batch.textureCount);
        for (const orlet::dw::OlTexture* texture : recorded.textures) {
            recorded.textureNames.push_back(texture->getName());
            recorded.textureWidths.push_back(texture->getWidth());
        }
        batches.push_back(std::move(recorded));
    }

    std::vector<RecordedBatch> batches;
};

// A transform that only moves.
inline Matrix4 translation(float x, float y, float z = 0.0f)
{
    Matrix4 m = Matrix4::identity();
    m.m[12] = x;
    m.m[13] = y;
    m.m[14] = z;
    return m;
}

class GuiDrawRecorder : public ::testing::Test {
protected:
    GuiDrawRecorder() { env_->color[0] = env_->color[1] = env_->color[2] = env_->color[3] = 1.0f; }

    // Everything queued since the last call, as one batch.
    RecordedBatch flushed()
    {
        target_.batches.clear();
        queue_->flushExplicit();
        return target_.batches.empty() ? RecordedBatch{} : target_.batches.back();
    }

    static orlet::dw::OlRefPtr<orlet::dw::OlTexture> fakeTexture(int width, int height)
    {
        orlet::dw::OlRefPtr<orlet::dw::OlTexture> texture;
        orlet::dw::OlTexture::wrapGlTexture(texture, 77, width, height);
        return texture;
    }

    RecordingTarget target_;
    std::unique_ptr<orlet::dw::OlDwQueue> queue_ = std::make_unique<orlet::dw::OlDwQueue>(target_);
    std::unique_ptr<orlet::dw::OlDrawEnv> env_ = std::make_unique<orlet::dw::OlDrawEnv>();
    detail::ScopedGuiDrawTarget scope_{*queue_, *env_};
};

} // namespace tvn::gui::test
