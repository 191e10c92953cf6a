/*
 * Creates off-screen surfaces and moves pictures between them by drawing one surface's quad mesh
 * into another. create builds the texture, the quad and the GL framebuffer; until it succeeds,
 * bind answers false and the drawing methods leave the surface alone. bind and unbind share the
 * renderer's stack of bound surfaces, whose top is the current target, so the calls must pair up
 * in reverse order. Copies and captures go through one bind, draw, unbind sequence, and the
 * defocused copy does the same with its own effect set on the mesh.
 */
#include "game/app/krkrz/Renderer/FramebufferObject.h"

#include <GL/glew.h>

#include <cstdio>
#include <vector>

#include "game/app/krkrz/Renderer/GlBackend.h"
#include "game/app/krkrz/Renderer/Renderer.h"
#include "game/app/krkrz/Renderer/RendererGL.h"
#include "orlet/OlLogger.h"

namespace mirel::app::krkrz {
namespace {

constexpr const char* kFboSource = "FramebufferObject";
constexpr std::int32_t kFboFallbackSide = 4;

// Allocates the texture storage without data; one retry after clearing the
// image cache when GL runs out of memory, then a 4 x 4 texture.
void allocateStorage(std::int32_t width, std::int32_t height)
{
    GlBackend& gl = GlBackend::current();
    // Clears errors left by earlier calls, which would otherwise be taken for a failed allocation.
    RendererGL::clearGLError();
    gl.texImage2D(GL_TEXTURE_2D, width, height, nullptr);
    std::uint32_t error = gl.getError();
    if (error == GL_OUT_OF_MEMORY) {
        RendererGL::clearImageCacheAndFinish();
        gl.texImage2D(GL_TEXTURE_2D, width, height, nullptr);
        error = gl.getError();
    }
    // Also covers errors other than running out of memory, which get no retry.
    if (error != GL_NO_ERROR) {
        RendererGL::logGLError("glTexImage2D()", error, kFboSource, __LINE__);
        KAG_GL_GUARDED("glTexImage2D()", kFboSource,
                       gl.texImage2D(GL_TEXTURE_2D, kFboFallbackSide, kFboFallbackSide, nullptr));
    }
}

// The new storage has undefined contents, so it is zeroed before anyone draws or samples it. The
// upload path works on the bound texture, so `texture` must be the one bound; at 2048 x 1024 it
// takes 8 MiB of zeros for the moment.
void clearStorage(std::uint32_t texture, std::int32_t width, std::int32_t height)
{
    GlBackend& gl = GlBackend::current();
    if (gl.hasClearTexImage()) {
        KAG_GL_GUARDED("glClearTexImage()", kFboSource, gl.clearTexImage(texture));
        return;
    }
    // Without ARB_clear_texture the zeros are uploaded.
    const std::vector<std::uint8_t> zeros(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    KAG_GL_GUARDED("glTexImage2D()", kFboSource, gl.texImage2D(GL_TEXTURE_2D, width, height, zeros.data()));
}

void drawCopy(ComponentMesh& source)
{
    source.drawWithMatrix(0, nullptr, 0xFFFFFFFFu, nullptr, 0.0f, 1.0f, 0);
}

} // namespace

// Counts the instance here only: the sized constructor delegates to this one, so each object is
// counted once and matches the destructor's decrement.
FramebufferObject::FramebufferObject() : mesh_(std::make_unique<ComponentMesh>(0))
{
    ++Renderer::liveFramebufferCount();
}

FramebufferObject::FramebufferObject(std::int32_t width, std::int32_t height, std::uint8_t mode) : FramebufferObject()
{
    create(width, height, mode);
}

FramebufferObject::~FramebufferObject()
{
    --Renderer::liveFramebufferCount();
    GlBackend& gl = GlBackend::current();
    KAG_GL_GUARDED("glFlush()", kFboSource, gl.flush());
    if (fbID_ != 0) {
        KAG_GL_GUARDED("glDeleteFramebuffersEXT()", kFboSource, gl.deleteFramebuffer(fbID_));
        fbID_ = 0;
    }
    // A buffer destroyed while bound leaves the stack.
    std::vector<FramebufferObject*>& bound = Renderer::boundFramebufferStack();
    // Takes out every entry of this buffer, so the stack keeps no dangling pointer for unbind or
    // the effect pass to follow.
    std::erase(bound, this);
    texture_.reset();
    mesh_.reset();
}

void FramebufferObject::create(std::int32_t width, std::int32_t height, std::uint8_t mode)
{
    GlBackend& gl = GlBackend::current();
    // Both failures return before any member changes, so a buffer created earlier keeps its old
    // state.
    switch (gl.checkFramebufferSupport()) {
    case 0:
        break;
    case 1:
        std::fputs("Error : GLEWの初期化に失敗しました\n", stdout);
        return;
    default:
        std::fputs("Error : フレームバッファオブジェクトがサポートされていません\n", stdout);
        return;
    }
    if (fbID_ != 0) {
        // Made again: the previous framebuffer goes with its texture.
        KAG_GL_GUARDED("glDeleteFramebuffersEXT()", kFboSource, gl.deleteFramebuffer(fbID_));
        fbID_ = 0;
    }
    width_ = width;
    height_ = height;
    // 1280 x 720 in mode 1 becomes a buffer of 1400 x 840. width_ and height_ keep the size
    // without the margin.
    const std::int32_t margin = mode == 1 ? kMarginSum : 0;
    bufferWidth_ = width + margin;
    bufferHeight_ = height + margin;
    textureWidth_ = ComponentTexture::storageSide(bufferWidth_);
    textureHeight_ = ComponentTexture::storageSide(bufferHeight_);
    mode_ = mode;

    // Starts with texture name 0; the real name is set at the very end, once the storage and the
    // framebuffer exist.
    texture_ = std::make_shared<ComponentTexture>(0, bufferWidth_, bufferHeight_, 1.0f, bufferWidth_, bufferHeight_);
    texture_->setName("_fbo");
    texture_->filterMode = 0;
    texture_->wrapMode = 1;
    // A new mesh also drops effect settings left on the old one, such as those of
    // makeDefocusedCopy.
    mesh_ = std::make_unique<ComponentMesh>(0);
    mesh_->setTexture(texture_, 0);
    mesh_->buildQuadFromTexture();

    std::uint32_t name = 0;
    KAG_GL_GUARDED("glGenTextures()", kFboSource, name = gl.genTexture());
    KAG_GL_GUARDED("glBindTexture()", kFboSource, gl.bindTexture(GL_TEXTURE_2D, name));
    KAG_GL_GUARDED("glTexParameteri()", kFboSource, gl.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT));
    KAG_GL_GUARDED("glTexParameteri()", kFboSource, gl.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT));
    KAG_GL_GUARDED("glTexParameteri()", kFboSource, gl.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR));
    KAG_GL_GUARDED("glTexParameteri()", kFboSource, gl.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR));
    allocateStorage(textureWidth_, textureHeight_);
    clearStorage(name, textureWidth_, textureHeight_);

    KAG_GL_GUARDED("glGenFramebuffersEXT()", kFboSource, fbID_ = gl.genFramebuffer());
    KAG_GL_GUARDED("glBindFramebufferEXT()", kFboSource, gl.bindFramebuffer(fbID_));
    KAG_GL_GUARDED("glFramebufferTexture2DEXT()", kFboSource, gl.framebufferTexture2D(name));
    // Leaves framebuffer 0 bound whatever the stack holds.
    KAG_GL_GUARDED("glBindFramebufferEXT()", kFboSource, gl.bindFramebuffer(0));
    RendererGL::checkGLError("", kFboSource, __LINE__);
    texture_->setTextureName(name);
}

bool FramebufferObject::bind()
{
    if (fbID_ == 0) {
        return false;
    }
    GlBackend& gl = GlBackend::current();
    // Saved before the viewport changes. There is one slot per object, so a buffer must be unbound
    // before it is bound again, or the first viewport is lost.
    KAG_GL_GUARDED("glGetIntegerv()", kFboSource, gl.getViewport(oldViewport_));
    KAG_GL_GUARDED("glBindFramebufferEXT()", kFboSource, gl.bindFramebuffer(fbID_));
    KAG_GL_GUARDED("glViewport()", kFboSource, gl.viewport(0, 0, bufferWidth_, bufferHeight_));
    Renderer::boundFramebufferStack().push_back(this);
    return true;
}

void FramebufferObject::unbind()
{
    if (fbID_ == 0) {
        return;
    }
    std::vector<FramebufferObject*>& bound = Renderer::boundFramebufferStack();
    if (bound.empty()) {
        unbindEmptyStack();
        return;
    }
    // Pops the top entry without comparing it with this buffer, while the viewport below comes
    // from this object; hence the reverse order.
    bound.pop_back();
    GlBackend& gl = GlBackend::current();
    // A nested bind returns to the buffer underneath, the outermost one to framebuffer 0.
    const std::uint32_t next = bound.empty() ? 0 : bound.back()->fbID_;
    KAG_GL_GUARDED("glBindFramebufferEXT()", kFboSource, gl.bindFramebuffer(next));
    KAG_GL_GUARDED("glViewport()", kFboSource,
                   gl.viewport(oldViewport_[0], oldViewport_[1], oldViewport_[2], oldViewport_[3]));
    std::fill(oldViewport_, oldViewport_ + 4, 0);
}

void FramebufferObject::unbindEmptyStack()
{
    orlet::OlLogger::error("%s(%d): unbind without a bound framebuffer", kFboSource, __LINE__);
    KAG_GL_GUARDED("glBindFramebufferEXT()", kFboSource, GlBackend::current().bindFramebuffer(0));
}

void FramebufferObject::drawFrom(ComponentMesh& source)
{
    if (bind()) {
        drawCopy(source);
        unbind();
    }
}

void FramebufferObject::copyTo(FramebufferObject& target)
{
    // Counted even when the target is uncreated and nothing gets drawn.
    ++target.receivedCopies_;
    target.drawFrom(*mesh_);
}

void FramebufferObject::captureScreen(bool useSuperpose)
{
    ++screenCaptures_;
    FramebufferObject* superpose = Renderer::superposeBuffer();
    lastCaptureUsedSaved_ = useSuperpose && superpose != nullptr;
    FramebufferObject& source = lastCaptureUsedSaved_ ? *superpose : Renderer::currentScreenBuffer();
    // Drawing a texture into the framebuffer it is attached to is undefined in GL, so a capture of
    // itself is skipped, though still counted.
    if (&source != this) {
        drawFrom(source.mesh());
    }
}

std::unique_ptr<FramebufferObject> FramebufferObject::makeDefocusedCopy(float offset) const
{
    // Passes the size without the margin, as create adds it again for mode 1. If creation fails,
    // the caller still gets an object, with fbID 0 and no picture.
    auto copy = std::make_unique<FramebufferObject>(width_, height_, mode_);
    mesh_->shaderName = "defocus";
    mesh_->uniforms.defocus = offset;
    // The identity keeps a tint set on the mesh earlier out of the copy.
    mesh_->colorMatrix = kIdentityMatrix;
    if (copy->bind()) {
        MeshDrawParams params;
        params.hasPosition = true;
        params.position = {0.0f, 0.0f, 0.0f};
        mesh_->draw(params);
        copy->unbind();
    }
    return copy;
}

} // namespace mirel::app::krkrz
