#include "dravel/fw/media/MovieManager.h"

#include <utility>

namespace tvn::movie {
namespace {

MovieManager::Callback g_callback;
int g_option = 0;
double g_clock = 0.0;

} // namespace

void MovieManager::setCallback(Callback callback)
{
    g_callback = std::move(callback);
}
bool MovieManager::hasCallback()
{
    return static_cast<bool>(g_callback);
}
void MovieManager::setOption(int value)
{
    g_option = value;
}
int MovieManager::option()
{
    return g_option;
}
void MovieManager::update(float step)
{
    g_clock += step;
}
double MovieManager::clock()
{
    return g_clock;
}

void MovieManager::reset()
{
    g_callback = nullptr;
    g_option = 0;
    g_clock = 0.0;
}

} // namespace tvn::movie
