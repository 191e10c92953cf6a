// The whole-stage blur: this frame's stage captured and drawn over itself
// through the blur programs.
#include "game/app/krkrz/base/KagStageValues.h"
#include "game/app/krkrz/transition/KAGTransStage.h"
#include "game/app/krkrz/Renderer/FramebufferObject.h"
#include "game/app/krkrz/Renderer/Renderer.h"

namespace mirel::app::krkrz {

KAGTransBlur::KAGTransBlur(std::int32_t time, std::int32_t start) : time_(time), start_(start) {}

// Defined here because the unique_ptr needs the complete FramebufferObject, which the header only
// declares.
KAGTransBlur::~KAGTransBlur() = default;

void KAGTransBlur::setValues(float interp, std::int32_t level, std::int32_t extra, std::int32_t kind)
{
    interp_ = interp;
    level_ = level;
    extra_ = extra;
    kind_ = kind;
}

std::int32_t KAGTransBlur::update()
{
    // Tested before started_, so a blur finished without ever starting is still dropped.
    if (finished_ != 0) {
        return 1;
    }
    if (started_ == 0) {
        return 0;
    }
    // The first started frame creates the capture; later frames copy into the same buffer.
    // capture_ is null until then.
    if (count_ == 0) {
        capture_ = Renderer::captureCurrentBuffer();
        count_ = 1;
    } else {
        Renderer::currentScreenBuffer().copyTo(*capture_);
    }
    ComponentMesh& mesh = capture_->mesh();
    mesh.shaderName = "blur";
    mesh.uniforms.blurMix = interp_;
    mesh.uniforms.blurLevel = level_;
    // The extra value reaches the shader only while checkPlayMode holds.
    mesh.uniforms.blurExtra = Kag::checkPlayMode() ? extra_ : 0;
    mesh.uniforms.blurKind = kind_;
    mesh.draw(MeshDrawParams{});
    return 0;
}

} // namespace mirel::app::krkrz
