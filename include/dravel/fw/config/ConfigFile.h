#pragma once
// One key:value configuration file ("dravel.config", the system marks'
// files, ...) parsed by the server-client library's reader, with typed
// lookups by section and key. Every lookup gives the caller's default when
// the file, the section, the key or the value is missing or empty. Takes no
// lock: a holder is loaded and read on one thread, or loaded before others
// read it.
#include <cstdint>
#include <string>
#include <string_view>

namespace purchase {
class ConfigDocument;
}

namespace dravel::fw::util {

class ConfigFile {
public:
    // A holder for `name`, relative to the data root; no path, no document.
    explicit ConfigFile(std::string_view name);
    ConfigFile(const ConfigFile&) = delete;
    ConfigFile& operator=(const ConfigFile&) = delete;
    ~ConfigFile();

    // A full path used unchanged from now on.
    void setPath(std::string_view path);
    // The path set, else the engine data path + "/" + name, else (before the
    // engine main frame exists) the data directory + "/data/" + name.
    std::string resolvePath() const;

    // Reads and parses the file at resolvePath() (local storage or a mounted
    // pack, through the library's file hooks); true when a document is held.
    // A document held before is released first.
    bool load();
    // Parses a copy of `text` instead of a file.
    bool load(std::string_view text);
    // Releases the document; true when there was one.
    bool release();
    bool isLoaded() const { return document_ != nullptr; }

    std::string getString(std::string_view section, std::string_view key, std::string_view fallback) const;
    // Read as formatted input reads a number: a value that does not begin
    // with one gives 0, not `fallback`.
    std::int32_t getInt(std::string_view section, std::string_view key, std::int32_t fallback) const;
    float getFloat(std::string_view section, std::string_view key, float fallback) const;
    // "true", "yes", "on" and "false", "no", "off" in any case; any other
    // value is true when it reads as a non-zero integer.
    bool getBool(std::string_view section, std::string_view key, bool fallback) const;
    // The value's text inside the document (valid until it is released), or
    // null when it is missing or empty.
    const char* findValue(std::string_view section, std::string_view key) const;

    const std::string& name() const { return name_; }

private:
    bool attach(purchase::ConfigDocument* document);

    std::string name_;
    std::string path_;
    purchase::ConfigDocument* document_ = nullptr;
};

} // namespace dravel::fw::util
