#pragma once
// The named-shader registry: the 33 built-in programs by name, filled once
// by loadShaderTable while the GL context is current and emptied by the
// game main frame at termination. Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "game/app/krkrz/Renderer/ShaderProgram.h"

namespace mirel::app::krkrz {

class RendererGLSL {
public:
    // One row of the built-in table: the registered name and the source name
    // its files are called after.
    struct TableRow {
        const char* name;
        const char* source;
    };
    using Registry = std::map<std::string, std::unique_ptr<ShaderProgram>, std::less<>>;

    // The built-in rows in registration order.
    static std::span<const TableRow> table();
    // Registers every row not registered yet, compiling it at once; true.
    static bool loadShaderTable();
    // Destroys every program's stages and object and empties the registry;
    // the GL programs go with the context.
    static void destroyShaderTable();
    static const Registry& registry();

    // The program when registered and linked, else null.
    static ShaderProgram* getProgram(const char* name);
    // Uses the named program; program 0 for null, unknown or unlinked names.
    static void useProgram(const char* name);
};

// getProgram for a draw path: the registry is searched again only when the
// name or the registry changed, so a destroyed table leaves nothing dangling.
class CachedProgram {
public:
    CachedProgram() = default;
    explicit CachedProgram(std::string_view name) : name_(name) {}

    // The program of the name held.
    ShaderProgram* get();
    // The program of `name`, which the cache holds from now on.
    ShaderProgram* get(std::string_view name);

private:
    std::string name_;
    std::uint64_t generation_ = 0;
    ShaderProgram* program_ = nullptr;
};

} // namespace mirel::app::krkrz
