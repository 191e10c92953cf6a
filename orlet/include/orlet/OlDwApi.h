#pragma once
// The draw layer's process-wide state and its fixed-function GL wrappers.
// Everything runs on the thread that owns the GL context.
#include <cstdint>

#include "orlet/OlGlStateTable.h"

namespace orlet::dw {

class OlDrawEnv;
class OlShaderSet;
class OlTexture;

namespace OlDwApi {

// Once the GL context exists (and GLEW is initialised): forgets the previous
// draw state, keeps `userContext`, makes a new draw environment, shader set
// and effector, resets the queue, and enables GL debug groups when a frame
// debugger is loaded. Returns 0.
int initialize(void* userContext);
// Resets the queue and releases the draw objects.
void finalize();

OlDrawEnv* getDrawEnv();
OlShaderSet* getShaderSet();
void* getUserContext();
bool areDebugGroupsEnabled();

void pushDebugGroup(const char* label);
void popDebugGroup();

void applyBlendMode(int mode);
void applyCullMode(int mode);
void applyDepthState(bool test, bool write);
// `y` is measured from the top of the last viewport.
void applyScissor(bool enabled, int x, int y, int width, int height);
void setViewport(int x, int y, int width, int height);
OlGlBox getViewport();
// Null makes the unit active and binds no texture to it.
void bindTexture(int unit, const OlTexture* texture);
// `color` packs red in bits 0-7, green 8-15, blue 16-23, alpha 24-31.
void clear(std::uint32_t color);

// Draws go into `target` through a framebuffer object, with the viewport
// covering the texture and no scissor; null goes back to the framebuffer
// bound before, with the viewport and scissor as they were. The caller
// flushes its queue first. While a target is bound, blends by source alpha
// keep coverage in the alpha channel (one, one minus source alpha), so the
// target holds premultiplied colour that draws back with blend mode 9.
// False, nothing bound, when GL cannot render into the texture.
bool bindRenderTarget(const OlTexture* target);
bool isRenderTargetBound();
// Names the texture for a frame debugger; nothing without one.
void labelTexture(const OlTexture& texture, const char* label);

void beginDraw();
void endDraw();

// True when a shared library named `name` is already mapped into the process.
bool isLibraryLoaded(const char* name);

} // namespace OlDwApi

// Pops the debug group when the scope ends.
class ScopedGlDebugGroup {
public:
    explicit ScopedGlDebugGroup(const char* label) { OlDwApi::pushDebugGroup(label); }
    ~ScopedGlDebugGroup() { OlDwApi::popDebugGroup(); }
    ScopedGlDebugGroup(const ScopedGlDebugGroup&) = delete;
    ScopedGlDebugGroup& operator=(const ScopedGlDebugGroup&) = delete;
};

} // namespace orlet::dw
