#pragma once
// The state one draw is made with: matrices, colour and the textures to
// sample. The queue fills it for each flush; the shader set reads it.
#include "orlet/OlDwMatrix44.h"
#include "orlet/OlDwResource.h"

namespace orlet::dw {

class OlTexture;

class OlDrawEnv : public OlDwResource<OlDrawEnv> {
public:
    static constexpr int kTextureSlotCount = 32;

    // The model-view-projection matrix.
    Matrix44 transform = Matrix44::identity();
    // Applied to a vertex before the transform.
    Matrix44 secondMatrix = Matrix44::identity();
    // Applied to each output colour by the colour-matrix shader variants.
    Matrix44 colorMatrix = Matrix44::identity();
    float color[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    // Not counted: the queue holds the counts while a draw uses them.
    OlTexture* textures[kTextureSlotCount] = {};

    void clearTextures()
    {
        for (OlTexture*& slot : textures) {
            slot = nullptr;
        }
    }
};

} // namespace orlet::dw
