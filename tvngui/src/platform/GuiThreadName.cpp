#include "GuiThreadName.h"

#include <pthread.h>

#include <string>

#include "dravel/fw/platform/ThreadName.h"

namespace tvn::gui {

void setGuiThreadName(std::string_view fullName, std::string_view shortName)
{
    dravel::fw::platform::setThreadName(fullName);
    // Only a debugger aid: a name the system refuses changes nothing else.
    const std::string systemName = dravel::fw::platform::systemThreadName(shortName);
    ::pthread_setname_np(::pthread_self(), systemName.c_str());
}

} // namespace tvn::gui
