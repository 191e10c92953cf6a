#include "dravel/fw/media/SystemSound.h"

namespace dravel::fw::media {
namespace {

bool g_loaded = false;

} // namespace

void SystemSound::load()
{
    g_loaded = true;
}
bool SystemSound::isLoaded()
{
    return g_loaded;
}
void SystemSound::unload()
{
    g_loaded = false;
}

} // namespace dravel::fw::media
