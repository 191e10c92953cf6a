/*
 * Builds the built-in shader programs from a fixed table and hands them out by name. Loading walks
 * the rows, picks a program class by kind and stores the result in one process-wide map, from
 * which lookups return only programs that linked. Every change to the map raises a generation
 * counter, so CachedProgram can hold a raw pointer between draws and search again only after the
 * counter moved. A pointer taken straight from getProgram has no such check and dies with the
 * table.
 */
#include "game/app/krkrz/Renderer/RendererGLSL.h"

#include <array>

#include "game/app/krkrz/Renderer/GlBackend.h"
#include "game/app/krkrz/Renderer/RendererGL.h"
#include "game/app/krkrz/Renderer/ShaderProgramKinds.h"

namespace mirel::app::krkrz {
namespace {

constexpr const char* kGlslLogSource = "RendererGLSL";

// Selects the class in makeProgram. Universal, Mosaic and Scroll inherit Crossfade's draw, so
// these four feed the second texture coordinate and Simple does not.
enum class Kind { Bare, Simple, Crossfade, Universal, Mosaic, Scroll };

struct Row {
    RendererGLSL::TableRow row;
    Kind kind;
};

// Name and source differ only for "blur", which is looked up under that name but built from the
// "blur2" sources.
const std::array<Row, 33> kRows{{
    {{"clear", "clear"}, Kind::Bare},
    {{"simple", "simple"}, Kind::Simple},
    {{"simplecma1", "simplecma1"}, Kind::Simple},
    {{"simplencm", "simplencm"}, Kind::Simple},
    {{"font", "font"}, Kind::Simple},
    {{"fontedge", "fontedge"}, Kind::Simple},
    {{"fontmask", "fontmask"}, Kind::Simple},
    {{"universal", "universal"}, Kind::Universal},
    {{"crossfade", "crossfade"}, Kind::Crossfade},
    {{"mosaic", "mosaic"}, Kind::Mosaic},
    {{"scroll", "scroll"}, Kind::Scroll},
    {{"wave", "wave"}, Kind::Simple},
    {{"haze", "haze"}, Kind::Simple},
    {{"blur", "blur2"}, Kind::Simple},
    {{"blur4", "blur4"}, Kind::Simple},
    {{"blur6", "blur6"}, Kind::Simple},
    {{"blur8", "blur8"}, Kind::Simple},
    {{"blur10", "blur10"}, Kind::Simple},
    {{"blur12", "blur12"}, Kind::Simple},
    {{"blur14", "blur14"}, Kind::Simple},
    {{"blur2ncm", "blur2ncm"}, Kind::Simple},
    {{"blur4ncm", "blur4ncm"}, Kind::Simple},
    {{"blur6ncm", "blur6ncm"}, Kind::Simple},
    {{"blur8ncm", "blur8ncm"}, Kind::Simple},
    {{"blur10ncm", "blur10ncm"}, Kind::Simple},
    {{"blur12ncm", "blur12ncm"}, Kind::Simple},
    {{"blur14ncm", "blur14ncm"}, Kind::Simple},
    {{"blurb", "blurb"}, Kind::Simple},
    {{"blurbncm", "blurbncm"}, Kind::Simple},
    {{"noise", "noise"}, Kind::Simple},
    {{"noisedodge", "noisedodge"}, Kind::Simple},
    {{"stretch", "stretch"}, Kind::Simple},
    {{"defocus", "defocus"}, Kind::Simple},
}};

std::unique_ptr<ShaderProgram> makeProgram(Kind kind, const char* vertexFile, const char* fragmentFile)
{
    switch (kind) {
    case Kind::Bare:
        return std::make_unique<ShaderProgram>(vertexFile, fragmentFile);
    case Kind::Simple:
        return std::make_unique<SimpleShader>(vertexFile, fragmentFile);
    case Kind::Crossfade:
        return std::make_unique<CrossfadeShader>(vertexFile, fragmentFile);
    case Kind::Universal:
        return std::make_unique<UniversalShader>(vertexFile, fragmentFile);
    case Kind::Mosaic:
        return std::make_unique<MosaicShader>(vertexFile, fragmentFile);
    case Kind::Scroll:
        return std::make_unique<ScrollShader>(vertexFile, fragmentFile);
    }
    return nullptr;
}

// One per process, read and filled on the GL thread only.
RendererGLSL::Registry& shaderRegistry()
{
    static RendererGLSL::Registry registry;
    return registry;
}

// Counts registry changes; starts above the 0 of a CachedProgram that has
// looked nothing up.
std::uint64_t gRegistryGeneration = 1;

} // namespace

std::span<const RendererGLSL::TableRow> RendererGLSL::table()
{
    // Built once on the first call and kept static, because the returned span only points at the
    // rows. The kind is left out of the copy.
    static const std::array<TableRow, kRows.size()> rows = [] {
        std::array<TableRow, kRows.size()> out{};
        for (std::size_t i = 0; i < kRows.size(); ++i) {
            out[i] = kRows[i].row;
        }
        return out;
    }();
    return rows;
}

bool RendererGLSL::loadShaderTable()
{
    Registry& registry = shaderRegistry();
    for (const Row& row : kRows) {
        // A repeated call also skips programs that failed to link: their entry stays with
        // m_Program 0 until destroyShaderTable empties the map.
        if (registry.count(row.row.name) != 0) {
            continue;
        }
        const std::string vertexFile = std::string(row.row.source) + ".vsh";
        const std::string fragmentFile = std::string(row.row.source) + ".fsh";
        registry.emplace(row.row.name, makeProgram(row.kind, vertexFile.c_str(), fragmentFile.c_str()));
        // Lets a CachedProgram that holds null for a name not yet registered search again.
        ++gRegistryGeneration;
    }
    return true;
}

void RendererGLSL::destroyShaderTable()
{
    Registry& registry = shaderRegistry();
    for (auto& entry : registry) {
        entry.second->destroyStages();
    }
    registry.clear();
    // Without this a CachedProgram would go on returning a pointer to a destroyed program.
    ++gRegistryGeneration;
}

ShaderProgram* CachedProgram::get()
{
    if (generation_ != gRegistryGeneration) {
        // A null result is kept too, so an unknown name costs one search per registry change, not
        // one per draw.
        generation_ = gRegistryGeneration;
        program_ = RendererGLSL::getProgram(name_.c_str());
    }
    return program_;
}

ShaderProgram* CachedProgram::get(std::string_view name)
{
    if (name != name_) {
        name_ = name;
        // The counter starts at 1 and only rises, so 0 forces get() to search under the new name.
        generation_ = 0;
    }
    return get();
}

const RendererGLSL::Registry& RendererGLSL::registry()
{
    return shaderRegistry();
}

ShaderProgram* RendererGLSL::getProgram(const char* name)
{
    if (name == nullptr) {
        return nullptr;
    }
    const Registry& registry = shaderRegistry();
    const auto found = registry.find(name);
    // A registered program with m_Program 0 is reported like an unknown name.
    return found != registry.end() && found->second->m_Program != 0 ? found->second.get() : nullptr;
}

void RendererGLSL::useProgram(const char* name)
{
    const ShaderProgram* program = getProgram(name);
    const std::uint32_t id = program != nullptr ? program->m_Program : 0;
    KAG_GL_GUARDED("__glewUseProgram(sprg->m_Program)", kGlslLogSource, GlBackend::current().useProgram(id));
    RendererGL::checkGLError("", kGlslLogSource, __LINE__);
}

} // namespace mirel::app::krkrz
