/*
 * Reads typed settings from a configuration document that this class owns. Both load() forms hand
 * their result to attach(), which replaces the document held so far. The getters look values up
 * through findValue() and return the caller's fallback when it gives null, which is also the case
 * before any load.
 */
#include "dravel/fw/config/ConfigFile.h"

#include <locale>
#include <sstream>

#include "dravel/fw/util/EnginePaths.h"
#include "dravel/fw/util/StringUtil.h"
#include "purchase/ConfigReader.h"

namespace dravel::fw::util {

ConfigFile::ConfigFile(std::string_view name) : name_(name) {}

ConfigFile::~ConfigFile()
{
    release();
}

void ConfigFile::setPath(std::string_view path)
{
    path_ = std::string(path);
}

std::string ConfigFile::resolvePath() const
{
    // A path from setPath() is used whole, without name_ added. With neither a path nor a data
    // path, the name app.cfg resolves to /data/app.cfg.
    if (!path_.empty()) return path_;
    return StringUtil::ensureUtf8(EnginePaths::dataPath().value_or("/data")) + "/" + name_;
}

bool ConfigFile::load()
{
    // An empty file is a valid file without sections.
    return attach(purchase::readConfigFile(resolvePath().c_str()));
}

bool ConfigFile::load(std::string_view text)
{
    return attach(purchase::createConfigFile(text.data(), text.size()));
}

bool ConfigFile::release()
{
    // Returns false when nothing was held, so a repeated release does no harm.
    if (document_ == nullptr) return false;
    purchase::releaseConfigFile(document_);
    document_ = nullptr;
    return true;
}

bool ConfigFile::attach(purchase::ConfigDocument* document)
{
    // The old document goes even if the new one is null, so a failed load leaves no document
    // rather than the previous one.
    release();
    document_ = document;
    return document_ != nullptr;
}

const char* ConfigFile::findValue(std::string_view section, std::string_view key) const
{
    if (document_ == nullptr || section.empty() || key.empty()) return nullptr;
    const char* value = purchase::getConfigValue(document_, section, key);
    // An empty value counts as missing, so a key with nothing after it yields the fallback.
    return value[0] != '\0' ? value : nullptr;
}

std::string ConfigFile::getString(std::string_view section, std::string_view key, std::string_view fallback) const
{
    const char* value = findValue(section, key);
    return std::string(value != nullptr ? std::string_view(value) : fallback);
}

std::int32_t ConfigFile::getInt(std::string_view section, std::string_view key, std::int32_t fallback) const
{
    const char* value = findValue(section, key);
    // The fallback covers a missing or empty value only; text that is not a number is left to
    // parseInt().
    return value != nullptr ? StringUtil::parseInt(value) : fallback;
}

float ConfigFile::getFloat(std::string_view section, std::string_view key, float fallback) const
{
    const char* value = findValue(section, key);
    if (value == nullptr) return fallback;
    std::istringstream in{std::string(value)};
    // The classic locale keeps the point as the decimal mark whatever the global locale is; under
    // one with a decimal comma, 0.5 could stop at 0.
    in.imbue(std::locale::classic());
    // Formatted input leaves 0 when no number begins the value.
    float number = 0.0f;
    in >> number;
    return number;
}

bool ConfigFile::getBool(std::string_view section, std::string_view key, bool fallback) const
{
    const char* value = findValue(section, key);
    if (value == nullptr) return fallback;
    std::istringstream in{std::string(value)};
    return StringUtil::readBool(in);
}

} // namespace dravel::fw::util
