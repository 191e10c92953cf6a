/*
 * Logs one pending GL error under the caller's number, in decimal: GL_INVALID_ENUM (0x0500)
 * appears as 1280.
 */
#include "fw/frame/GlCheck.h"

#include <GL/glew.h>

#include "orlet/OlLogger.h"

namespace dravel::fw::frame {

void checkGlError(int number)
{
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR) {
        orlet::OlLogger::info("GL(%s,%d) error %d", "src/fw/frame/MainFrame", number, static_cast<int>(error));
    }
}

} // namespace dravel::fw::frame
