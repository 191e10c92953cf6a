/*
 * Formats a line on the caller's stack and passes it to the callback on the calling thread, so the
 * text lives only during that call.
 */
#include "fw/media/sound/SoundLog.h"

#include <cstdarg>
#include <cstdio>

namespace tvn::sound {

void SoundLog::line(const char* format, ...) const
{
    // Read once, so the pointer tested for null is the one called.
    const Callback callback = callback_;
    if (!enabled_ || callback == nullptr) {
        return;
    }
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    callback(text);
}

} // namespace tvn::sound
