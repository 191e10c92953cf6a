/*
 * Keeps each thread's full name in thread-local storage and gives the system a copy shortened to
 * its limit without splitting a UTF-8 character.
 */
#include "dravel/fw/platform/ThreadName.h"

#include <pthread.h>

namespace dravel::fw::platform {

namespace {

thread_local std::string tlThreadName;

bool isContinuationByte(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

} // namespace

std::string systemThreadName(std::string_view name)
{
    if (name.size() <= kSystemThreadNameMax) {
        return std::string(name);
    }
    // name[cut] is the first byte left out. While it continues a character, the cut moves back to
    // that character's lead byte, so the whole character is dropped.
    size_t cut = kSystemThreadNameMax;
    while (cut > 0 && isContinuationByte(name[cut])) {
        --cut;
    }
    return std::string(name.substr(0, cut));
}

void setThreadName(std::string_view name)
{
    tlThreadName.assign(name);
    // Only a debugger aid: a name the system refuses changes nothing else.
    ::pthread_setname_np(::pthread_self(), systemThreadName(name).c_str());
}

const std::string& currentThreadName()
{
    return tlThreadName;
}

} // namespace dravel::fw::platform
