#include "dravel/fw/config/DravelConfig.h"

#include "purchase/MemoryPool.h"

namespace dravel::fw::util::DravelConfig {
namespace {

// Function-local statics: built on first use, which is before any caller can
// observe them, and destroyed at exit after everything built later.
std::string& appSectionName()
{
    static std::string name;
    return name;
}

} // namespace

ConfigFile& getInstance()
{
    static ConfigFile& holder = []() -> ConfigFile& {
        // The document lives in the library pool: make the pool and its mutex
        // first so that they outlive the holder's release at exit.
        purchase::libraryMutex();
        purchase::MemoryPool::instance();
        static ConfigFile file(kFileName);
        return file;
    }();
    return holder;
}

const std::string& getAppSectionName()
{
    return appSectionName();
}

// Assigned by the standby sub-frame on its first update step.
void setAppSectionName(std::string_view name)
{
    appSectionName() = std::string(name);
}

bool load()
{
    return getInstance().isLoaded() || getInstance().load();
}

bool load(std::string_view text)
{
    return getInstance().isLoaded() || getInstance().load(text);
}

bool unload()
{
    return getInstance().release();
}

bool reload()
{
    getInstance().release();
    return getInstance().load();
}

std::string getString(std::string_view key, std::string_view fallback)
{
    return getInstance().getString(kEngineSection, key, fallback);
}

bool getBool(std::string_view key, bool fallback)
{
    return getInstance().getBool(kEngineSection, key, fallback);
}

bool hasValue(std::string_view key)
{
    return getInstance().findValue(kEngineSection, key) != nullptr;
}

bool isValueEmpty(std::string_view key)
{
    return !hasValue(key);
}

bool hasAppValue(std::string_view key)
{
    return getAppRawValue(key) != nullptr;
}

std::int32_t getAppInt(std::string_view key, std::int32_t fallback)
{
    return getInstance().getInt(appSectionName(), key, fallback);
}

float getAppFloat(std::string_view key, float fallback)
{
    return getInstance().getFloat(appSectionName(), key, fallback);
}

bool getAppBool(std::string_view key, bool fallback)
{
    return getInstance().getBool(appSectionName(), key, fallback);
}

const char* getAppRawValue(std::string_view key)
{
    return getInstance().findValue(appSectionName(), key);
}

} // namespace dravel::fw::util::DravelConfig
