/*
 * Keeps the draw layer's state in one static DrawState and turns mode numbers, boxes and colours
 * into GL calls. initialize() must run before drawing, since it creates the draw environment and
 * shader set that beginDraw() joins; finalize() unbinds the off-screen target and gives everything
 * back. Viewport and scissor are recorded as they are set, which lets bindRenderTarget() save the
 * window's values and restore them later. The functions that call GL need the context to be
 * current, and nothing here locks the shared state.
 */
#include "orlet/OlDwApi.h"

#include <GL/glew.h>
#include <dlfcn.h>

#include "orlet/OlDwDrawEnv.h"
#include "orlet/OlDwQueue.h"
#include "orlet/OlEffector.h"
#include "orlet/OlShaderSet.h"
#include "orlet/OlTexture.h"

namespace orlet::dw {

namespace {

// The frame debugger whose capture shows the debug groups.
constexpr const char* kFrameDebuggerLibrary = "librenderdoc.so";
constexpr GLuint kDebugGroupId = 4096;

// The effector is a raw pointer with one counted reference, which assigning a DrawState does not
// handle. renderTarget is not owned either; once bound it is only compared with null.
struct DrawState {
    OlRefPtr<OlDrawEnv> drawEnv;
    OlRefPtr<OlShaderSet> shaderSet;
    OlEffector* effector = nullptr;
    void* userContext = nullptr;
    OlGlBox viewport;
    bool scissorEnabled = false;
    OlGlBox scissor;
    bool debugGroupsEnabled = false;
    // The off-screen target, and the framebuffer, viewport and scissor that
    // were in use before it was bound.
    GLuint framebuffer = 0;
    const OlTexture* renderTarget = nullptr;
    GLuint windowFramebuffer = 0;
    OlGlBox windowViewport;
    bool windowScissorEnabled = false;
    OlGlBox windowScissor;
};

DrawState& drawState()
{
    static DrawState state;
    return state;
}

void releaseEffector(DrawState& state)
{
    if (state.effector) {
        state.effector->release();
        state.effector = nullptr;
    }
}

void setCapability(GLenum capability, bool enabled)
{
    if (enabled) {
        glEnable(capability);
    } else {
        glDisable(capability);
    }
}

} // namespace

namespace OlDwApi {

int initialize(void* userContext)
{
    DrawState& state = drawState();
    // Must come before the assignment below, which would overwrite the raw pointer without
    // dropping its reference.
    releaseEffector(state);
    state = DrawState{};
    state.userContext = userContext;

    OlRefPtr<OlDrawEnv> drawEnv(new OlDrawEnv());
    state.drawEnv.moveAssign(drawEnv);
    OlRefPtr<OlShaderSet> shaderSet(new OlShaderSet());
    state.shaderSet.moveAssign(shaderSet);
    state.effector = new OlEffector();
    // This reference is the one releaseEffector() gives back.
    state.effector->addRef();

    OlDwQueue::getInstance().reset();
    // Decided once, so a frame debugger loaded later goes unnoticed until the next initialize().
    // The flag also covers the null test of both entry points for pushDebugGroup() and
    // popDebugGroup().
    state.debugGroupsEnabled =
        glPushDebugGroup != nullptr && glPopDebugGroup != nullptr && isLibraryLoaded(kFrameDebuggerLibrary);
    return 0;
}

void finalize()
{
    OlDwQueue::getInstance().reset();
    // Goes first so that the window's framebuffer, viewport and scissor are back in place before
    // the off-screen framebuffer is deleted.
    bindRenderTarget(nullptr);
    DrawState& state = drawState();
    // A nonzero name also means that the framebuffer entry points exist, because
    // bindRenderTarget() tests them before it generates one.
    if (state.framebuffer != 0) {
        glDeleteFramebuffers(1, &state.framebuffer);
        state.framebuffer = 0;
    }
    state.shaderSet.release();
    state.drawEnv.release();
    releaseEffector(state);
    // The caller's context goes with the draw layer: nobody may take it for
    // a live one (and make textures through it) after this.
    state.userContext = nullptr;
}

OlDrawEnv* getDrawEnv()
{
    return drawState().drawEnv.get();
}
OlShaderSet* getShaderSet()
{
    return drawState().shaderSet.get();
}
void* getUserContext()
{
    return drawState().userContext;
}
bool areDebugGroupsEnabled()
{
    return drawState().debugGroupsEnabled;
}

void pushDebugGroup(const char* label)
{
    if (drawState().debugGroupsEnabled) {
        // A length of -1 tells GL that the label ends at its null character.
        glPushDebugGroup(GL_DEBUG_SOURCE_APPLICATION, kDebugGroupId, -1, label);
    }
}

void popDebugGroup()
{
    if (drawState().debugGroupsEnabled) {
        glPopDebugGroup();
    }
}

void applyBlendMode(int mode)
{
    std::optional<OlBlendState> blend = blendStateForMode(mode);
    // A mode without a blend state leaves the GL settings as they were.
    if (!blend) {
        return;
    }
    // The choice depends on the target bound at this moment, so a blend mode applied before a
    // target switch is not adapted afterwards.
    if (drawState().renderTarget != nullptr) {
        blend = blendStateInTarget(*blend);
    }
    glDisable(GL_ALPHA_TEST);
    setCapability(GL_BLEND, blend->enabled);
    if (blend->separateAlpha) {
        glBlendFuncSeparate(blend->sourceColor, blend->destinationColor, blend->sourceAlpha, blend->destinationAlpha);
    } else {
        glBlendFunc(blend->sourceColor, blend->destinationColor);
    }
}

void applyCullMode(int mode)
{
    const std::optional<OlCullState> cull = cullStateForMode(mode);
    if (!cull) {
        return;
    }
    setCapability(GL_CULL_FACE, cull->enabled);
    if (cull->enabled) {
        // The culled face is the back one in each mode; the mode only decides which winding counts
        // as front.
        glFrontFace(cull->frontFace);
        glCullFace(GL_BACK);
    }
}

void applyDepthState(bool test, bool write)
{
    setCapability(GL_DEPTH_TEST, test);
    // GL writes no depth while the depth test is off, whatever the mask says. The mask also
    // applies to clear(): with write false, the depth buffer keeps its contents.
    glDepthMask(write ? GL_TRUE : GL_FALSE);
    glDepthFunc(GL_LEQUAL);
}

void applyScissor(bool enabled, int x, int y, int width, int height)
{
    DrawState& state = drawState();
    state.scissorEnabled = enabled;
    // Stored as given, relative to the viewport, even when disabled, so that bindRenderTarget()
    // can apply it again later.
    state.scissor = {x, y, width, height};
    if (enabled) {
        glEnable(GL_SCISSOR_TEST);
        // Uses the viewport recorded at this moment. setViewport() does not recompute the box, so
        // the viewport has to be set first.
        const OlGlBox box = scissorBoxInViewport(state.viewport, state.scissor);
        glScissor(box.x, box.y, box.width, box.height);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
}

void setViewport(int x, int y, int width, int height)
{
    glViewport(x, y, width, height);
    glDepthRange(0.0, 1.0);
    drawState().viewport = {x, y, width, height};
}

OlGlBox getViewport()
{
    return drawState().viewport;
}

void bindTexture(int unit, const OlTexture* texture)
{
    if (texture) {
        texture->bind(unit);
        return;
    }
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, 0);
}

void clear(std::uint32_t color)
{
    // Red sits in the lowest byte and alpha in the highest: 0x80FF0000 gives red 0, green 0, blue
    // 1.0 and alpha 128 / 255, about 0.5.
    auto channel = [color](int shift) { return static_cast<float>((color >> shift) & 0xFFu) / 255.0f; };
    glClearColor(channel(0), channel(8), channel(16), channel(24));
    glClearDepth(1.0);
    // glClear obeys the scissor box and the depth mask in force, so these limit what is cleared.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

bool bindRenderTarget(const OlTexture* target)
{
    DrawState& state = drawState();
    if (target == nullptr) {
        if (state.renderTarget == nullptr) {
            return true;
        }
        // Detaches while the off-screen framebuffer is still bound; after the next line the call
        // would act on the window's framebuffer.
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, state.windowFramebuffer);
        state.renderTarget = nullptr;
        const OlGlBox& viewport = state.windowViewport;
        // The viewport comes before the scissor, whose box is computed from it.
        setViewport(viewport.x, viewport.y, viewport.width, viewport.height);
        const OlGlBox& scissor = state.windowScissor;
        applyScissor(state.windowScissorEnabled, scissor.x, scissor.y, scissor.width, scissor.height);
        return true;
    }
    // Framebuffer objects come with GL 3.0; without them nothing is bound.
    if (glGenFramebuffers == nullptr || glBindFramebuffer == nullptr || glFramebufferTexture2D == nullptr) {
        return false;
    }
    if (state.framebuffer == 0) {
        glGenFramebuffers(1, &state.framebuffer);
    }
    // Saves only when coming from the window. On a direct switch from one target to another, the
    // recorded viewport is that of the first target and must not replace the window's.
    if (state.renderTarget == nullptr) {
        GLint bound = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
        state.windowFramebuffer = static_cast<GLuint>(bound);
        state.windowViewport = state.viewport;
        state.windowScissorEnabled = state.scissorEnabled;
        state.windowScissor = state.scissor;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, state.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target->getName(), 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        // Set although the bind failed: with a null renderTarget the call below would return at
        // once and leave the incomplete framebuffer bound.
        state.renderTarget = target;
        bindRenderTarget(nullptr);
        return false;
    }
    state.renderTarget = target;
    setViewport(0, 0, target->getWidth(), target->getHeight());
    applyScissor(false, 0, 0, 0, 0);
    return true;
}

bool isRenderTargetBound()
{
    return drawState().renderTarget != nullptr;
}

void labelTexture(const OlTexture& texture, const char* label)
{
    if (drawState().debugGroupsEnabled && glObjectLabel != nullptr) {
        glObjectLabel(GL_TEXTURE, texture.getName(), -1, label);
    }
}

void beginDraw()
{
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_LIGHTING);
    if (OlShaderSet* shaderSet = getShaderSet(); shaderSet && getDrawEnv()) {
        // Reads the draw environment now, so matrices and textures must be filled in before
        // beginDraw().
        shaderSet->apply(*getDrawEnv());
    }
    // With no buffer bound, GL takes attribute pointers as addresses in client memory, which the
    // batch target passes; with one bound they would be offsets into it.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void endDraw()
{
    glUseProgram(0);
    // Turned on whatever the draw used, so a draw without depth test has to call applyDepthState()
    // again each time.
    glEnable(GL_DEPTH_TEST);
    glActiveTexture(GL_TEXTURE0);
}

bool isLibraryLoaded(const char* name)
{
    // RTLD_NOLOAD only finds a library already mapped; it never loads one.
    void* handle = dlopen(name, RTLD_LAZY | RTLD_NOLOAD);
    if (!handle) {
        return false;
    }
    // A successful dlopen adds a reference even with RTLD_NOLOAD; this drops it again.
    dlclose(handle);
    return true;
}

} // namespace OlDwApi

} // namespace orlet::dw
