/*
 * Builds a current GL context on an EGL pbuffer in a fixed order: display, configuration, surface
 * and context, GLEW, then the draw layer. Each step needs the one before it, and a failure logs
 * and returns null. Once the object holds the display, its destructor undoes whatever was reached,
 * in reverse dependency order.
 */
#include "fw/platform/null/OffscreenGl.h"

#include <GL/glew.h>
#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <optional>

#include "dravel/fw/platform/GlDriverStart.h"
#include "orlet/OlDwApi.h"
#include "orlet/OlLogger.h"

namespace dravel::fw::platform {
namespace {

// The entry point belongs to an EGL extension, so it is looked up at run time; its absence is
// reported as no display, which create already handles.
EGLDisplay surfacelessDisplay()
{
    const auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay == nullptr) {
        return EGL_NO_DISPLAY;
    }
    return getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
}

} // namespace

std::unique_ptr<OffscreenGl> OffscreenGl::create(int width, int height)
{
    // Notes the modules loaded so far. Its destructor keeps those that arrive afterwards from
    // being unloaded, so it has to exist before the first EGL call.
    std::optional<GlDriverStart> driverStart(std::in_place);
    EGLDisplay display = surfacelessDisplay();
    EGLint major = 0;
    EGLint minor = 0;
    if (display == EGL_NO_DISPLAY || eglInitialize(display, &major, &minor) != EGL_TRUE ||
        eglBindAPI(EGL_OPENGL_API) != EGL_TRUE) {
        orlet::OlLogger::error("<OffscreenGl> no surfaceless EGL display");
        return nullptr;
    }
    // From here on an early return destroys this object, which releases the display and anything
    // already stored in it.
    std::unique_ptr<OffscreenGl> gl(new OffscreenGl);
    gl->display_ = display;
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE,
                                       EGL_PBUFFER_BIT,
                                       EGL_RENDERABLE_TYPE,
                                       EGL_OPENGL_BIT,
                                       EGL_RED_SIZE,
                                       8,
                                       EGL_GREEN_SIZE,
                                       8,
                                       EGL_BLUE_SIZE,
                                       8,
                                       EGL_ALPHA_SIZE,
                                       8,
                                       EGL_DEPTH_SIZE,
                                       24,
                                       EGL_STENCIL_SIZE,
                                       8,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // eglChooseConfig also succeeds when nothing matches, with a count of 0, so both results are
    // tested.
    if (eglChooseConfig(display, configAttributes, &config, 1, &count) != EGL_TRUE || count < 1) {
        orlet::OlLogger::error("<OffscreenGl> no pbuffer configuration");
        return nullptr;
    }
    const EGLint surfaceAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    gl->surface_ = eglCreatePbufferSurface(display, config, surfaceAttributes);
    gl->context_ = eglCreateContext(display, config, EGL_NO_CONTEXT, nullptr);
    if (gl->surface_ == EGL_NO_SURFACE || gl->context_ == EGL_NO_CONTEXT ||
        eglMakeCurrent(display, gl->surface_, gl->surface_, gl->context_) != EGL_TRUE) {
        orlet::OlLogger::error("<OffscreenGl> the pbuffer context could not be made current");
        return nullptr;
    }
    // Debian's GLEW speaks GLX only: its GL entry points load, and only the
    // GLX part reports that there is no X display.
    glewExperimental = GL_TRUE;
    // GLEW loads its entry points through the current context, so this cannot move above
    // eglMakeCurrent.
    const GLenum glew = glewInit();
    if (glew != GLEW_OK && glew != GLEW_ERROR_NO_GLX_DISPLAY) {
        orlet::OlLogger::error("<OffscreenGl> GLEW could not load the GL entry points");
        return nullptr;
    }
    // Takes off an error that glewInit may have left, so that a later check does not blame an
    // unrelated call.
    glGetError();
    // Ends the watch now that EGL and GLEW have loaded their modules; on the early returns the
    // optional's own destructor does it.
    driverStart.reset();
    if (orlet::dw::OlDwApi::initialize(nullptr) != 0) {
        orlet::OlLogger::error("<OffscreenGl> the draw layer did not start");
        return nullptr;
    }
    return gl;
}

OffscreenGl::~OffscreenGl()
{
    // Null is also the value of EGL's "no display", "no surface" and "no context", so untouched
    // members read as nothing to release.
    if (display_ == nullptr) {
        return;
    }
    // The draw layer started on this context ends with it (a second end, after
    // the host's shutdown has ended it, changes nothing).
    if (context_ != EGL_NO_CONTEXT) {
        orlet::dw::OlDwApi::finalize();
    }
    // A context that is still current is only marked for destruction, so it is released first. The
    // draw layer ends before this, while its context is still bound.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context_ != EGL_NO_CONTEXT) {
        eglDestroyContext(display_, context_);
    }
    if (surface_ != EGL_NO_SURFACE) {
        eglDestroySurface(display_, surface_);
    }
    eglTerminate(display_);
}

} // namespace dravel::fw::platform
