// The effect pass. Sections: the matrix and the colour-matrix choice, the
// program choice, then one branch per effect name (blur, defocus, simple,
// then the named effects), and the plain pictures' short way. The program
// is released after every branch.
#include "game/app/krkrz/Renderer/EffectPass.h"

#include <array>
#include <cstring>
#include <string_view>

#include "game/app/krkrz/base/KagStageValues.h"
#include "game/app/krkrz/Renderer/ColorMath.h"
#include "game/app/krkrz/Renderer/ComponentMesh.h"
#include "game/app/krkrz/Renderer/GlBackend.h"
#include "game/app/krkrz/Renderer/Renderer.h"
#include "game/app/krkrz/Renderer/RendererGL.h"
#include "game/app/krkrz/Renderer/RendererGLSL.h"
#include "game/app/krkrz/Renderer/ShaderProgramKinds.h"
#include "game/app/loader/LoaderEnvironment.h"
#include "orlet/OlLogger.h"

namespace mirel::app::krkrz {
namespace {

// One matrix serves every pass: composeModelView rewrites it, the branches upload it and
// effectModelView hands out its address, so a pointer taken there shows the values of whichever
// draw came last.
std::array<float, 16>& modelView()
{
    static std::array<float, 16> matrix = kIdentityMatrix;
    return matrix;
}

// The corner of the picture in texture coordinates, as a share of the storage, which can be larger
// than the picture. The default of 1 stands for storage filled to its edge.
struct UvMax {
    float x = 1.0f;
    float y = 1.0f;
};

UvMax uvMaxOf(const ComponentTexture* texture)
{
    // A zero storage side would divide by zero below, so it counts as no texture.
    if (texture == nullptr || texture->storageWidth() == 0 || texture->storageHeight() == 0) {
        return {};
    }
    // A 1280 x 720 picture in 2048 x 1024 storage gives 0.625 and 0.703125.
    return {static_cast<float>(texture->width()) / static_cast<float>(texture->storageWidth()),
            static_cast<float>(texture->height()) / static_cast<float>(texture->storageHeight())};
}

// Callers divide by this value, so a missing texture answers 1 and not 0.
float storageW(const ComponentTexture* texture)
{
    return texture != nullptr ? static_cast<float>(texture->storageWidth()) : 1.0f;
}

float storageH(const ComponentTexture* texture)
{
    return texture != nullptr ? static_cast<float>(texture->storageHeight()) : 1.0f;
}

// Flag bit 5 follows the state manager's blend mode: 0 clears it, 1 sets it.
std::uint32_t withBlendModeBit(std::uint32_t flags)
{
    const std::int32_t mode = Kag::stageBlendMode();
    if (mode == 0) {
        return flags & ~static_cast<std::uint32_t>(kDrawColorMatrixAlpha);
    }
    if (mode == 1) {
        return flags | kDrawColorMatrixAlpha;
    }
    // Any other mode leaves the bit as the caller passed it.
    return flags;
}

// aspect x margin scale x model, the first two acting on the x and y rows.
void composeModelView(const float* matrix)
{
    // The matrix is rebuilt from the argument on each call, so scale and aspect never pile up from
    // one draw to the next.
    std::array<float, 16>& mv = modelView();
    if (matrix != nullptr) {
        std::memcpy(mv.data(), matrix, sizeof(float) * 16);
    } else {
        mv = kIdentityMatrix;
    }
    float scale = 1.0f;
    float aspect = 1.0f;
    // The back of the stack is the innermost bound buffer, the one this draw lands in.
    const std::vector<FramebufferObject*>& bound = Renderer::boundFramebufferStack();
    if (!bound.empty()) {
        const FramebufferObject& target = *bound.back();
        // A mode 1 buffer is 120 pixels wider than its picture, so the picture shrinks to keep its
        // pixel size. With a screen 1280 wide and a buffer of 1400, scale is 1280 / 1400, about
        // 0.914.
        if (target.mode() == 1 && target.bufferWidth() != 0) {
            scale = Renderer::intScreenWidth() / static_cast<float>(target.bufferWidth());
        }
        // The aspect uses the buffer's size with its margin: 1400 x 840 gives 1.667.
        if (target.bufferHeight() != 0) {
            aspect = static_cast<float>(target.bufferWidth()) / static_cast<float>(target.bufferHeight());
        }
    } else {
        // Nothing bound: the window's own viewport gives the aspect.
        std::int32_t viewport[4] = {0, 0, 0, 0};
        GlBackend::current().getViewport(viewport);
        // A viewport of height 0 keeps the aspect at 1.
        if (viewport[3] != 0) {
            aspect = static_cast<float>(viewport[2]) / static_cast<float>(viewport[3]);
        }
    }
    // Column-major storage puts the x row at indices 0, 4, 8, 12 and the y row one after each.
    // Only y takes the aspect, so that one unit covers the same number of pixels on both axes.
    for (std::size_t column = 0; column < 4; ++column) {
        mv[column * 4] *= scale;
        mv[column * 4 + 1] *= scale * aspect;
    }
}

// Moves every vertex 60 window pixels left and up, for good.
void shiftIntoMargin(ComponentMesh& mesh)
{
    // The target spans 2 units, so 120 / width is 60 pixels: 0.09375 on a screen 1280 wide. The
    // same step does for y, because composeModelView's aspect factor evens out the axes.
    const float step = 120.0f / Renderer::intScreenWidth();
    for (MeshVertex& vertex : mesh.mutableVertices()) {
        vertex.x -= step;
        vertex.y += step;
    }
    // The draw call is handed both the buffer and the vertex list, so the buffer has to follow the
    // moved list.
    mesh.uploadVertices(static_cast<std::int64_t>(mesh.vertices().size() * sizeof(MeshVertex)), mesh.vertices().data());
}

// Picks the blur program from kind and level. Only kind 0 looks at the level; kind 1 has a program
// of its own, and the remaining kinds take the smallest blur. Each name has an "ncm" twin for
// draws without a colour matrix.
const char* blurProgramName(std::int32_t level, std::int32_t kind, bool ncm)
{
    if (kind == 1) {
        return ncm ? "blurbncm" : "blurb";
    }
    if (kind != 0) {
        return ncm ? "blur2ncm" : "blur";
    }
    struct Step {
        std::int32_t above;
        const char* name;
        const char* ncmName;
    };
    // The order must stay descending, since the first step the level exceeds wins. The bounds are
    // exclusive: level 50 gives "blur12", 51 gives "blur14", and 3 or less falls through to
    // "blur".
    static constexpr Step kSteps[] = {{50, "blur14", "blur14ncm"}, {40, "blur12", "blur12ncm"},
                                      {30, "blur10", "blur10ncm"}, {20, "blur8", "blur8ncm"},
                                      {10, "blur6", "blur6ncm"},   {3, "blur4", "blur4ncm"}};
    for (const Step& step : kSteps) {
        if (level > step.above) {
            return ncm ? step.ncmName : step.name;
        }
    }
    return ncm ? "blur2ncm" : "blur";
}

// The game frame's resolution divisor, read at the first blur draw.
float blurDivisor()
{
    // Being a function static, the value stays fixed for the rest of the run, even if the
    // environment's divisor changes later.
    static const auto divisor = static_cast<float>(loader::environment::resolutionDivisor());
    return divisor;
}

// One cache per name the pass asks for, so that a run of draws searches the
// registry only when a mesh's effect or a blur level changes.
struct ProgramCaches {
    CachedProgram simple{"simple"};
    CachedProgram simpleNcm{"simplencm"};
    CachedProgram simpleCma1{"simplecma1"};
    // These two have no fixed name and get one with each lookup. They are separate because a
    // blurred mesh asks for two programs per draw, its own name in drawEffects and the level's in
    // Pass::blur, and a shared cache would search again each time.
    CachedProgram blur;
    CachedProgram meshNamed;
};

// Main thread only, as every draw is.
ProgramCaches& programCaches()
{
    static ProgramCaches caches;
    return caches;
}

// What the last plain draw of drawMeshEffects left in place (its depth and
// blend modes, a simple program with the picture on unit 0, the vertex
// set-up), as of the record's change count after it; no program while
// there is none to build on. Main thread only.
struct PlainDrawMemo {
    // Compared by address, so that set-up left on one backend is not taken as present on another.
    const GlBackend* backend = nullptr;
    // Any recorded state change after the plain draw moves the backend's count away from this
    // value, which makes the memo stale without anyone having to clear it.
    std::uint64_t changes = 0;
    const SimpleShader* program = nullptr;
    std::int32_t depthMode = 0;
    std::int32_t blendMode = 0;
    // Set while drawMeshEffects takes the full path, whose simple branch
    // names its program when the draw was plain.
    bool taking = false;
    // The last program asked for as a simple one, and the answer: a run of
    // draws mostly asks for one program.
    const ShaderProgram* asked = nullptr;
    const SimpleShader* simple = nullptr;

    const SimpleShader* simpleOf(const ShaderProgram* program)
    {
        // Both pointers start out null, so a null program answers null without a cast. A program
        // of another type also answers null, and the memo then stays empty.
        if (program != asked) {
            asked = program;
            simple = dynamic_cast<const SimpleShader*>(program);
        }
        return simple;
    }
};

PlainDrawMemo& plainDrawMemo()
{
    static PlainDrawMemo memo;
    return memo;
}

// One draw of one mesh. A program has to be in use before blur, defocus or named is called; simple
// chooses its own and can start without one. The pass borrows the mesh, its picture and its colour
// matrix, so it must not outlive the mesh.
class Pass {
public:
    // With ncm the identity stands in for the mesh's matrix, so branches whose program has no ncm
    // twin can still set a colour matrix without asking.
    Pass(ComponentMesh& mesh, std::uint32_t flags, bool ncm)
        : mesh_(mesh),
          flags_(flags),
          ncm_(ncm),
          image_(mesh.imageTexture()),
          colorMatrix_(ncm ? kIdentityMatrix.data() : mesh.colorMatrix.data())
    {
    }

    // RendererGLSL::useProgram through a cache of the name's program:
    // program 0 when the name is unknown or unlinked.
    void use(CachedProgram& cache, std::string_view name) { use(cache.get(name)); }
    void use(CachedProgram& cache) { use(cache.get()); }
    bool hasProgram() const { return program_ != nullptr; }

    void blur();
    void defocus();
    void simple(bool cma1);
    void named(std::string_view name);

private:
    void haze();
    void use(ShaderProgram* program)
    {
        // The pointer is kept even when null, so that hasProgram and the branches can tell that
        // nothing is there to draw with.
        program_ = program;
        GlBackend::current().useProgram(program_ != nullptr ? program_->m_Program : 0);
    }
    void draw() const
    {
        // Dereferences program_, so each branch must be sure of a program before coming here.
        program_->draw(mesh_.uniforms.primitive, static_cast<std::int32_t>(mesh_.vbo()), mesh_.vertices());
    }
    // `slot` counts the mesh's textures, `unit` the GL texture units; the sampler uniforms have to
    // name the unit.
    void bind(std::int32_t slot, std::int32_t unit) const
    {
        RendererGL::bindComponentTexture(mesh_.textureAt(slot), unit, 0);
    }
    static void unbind(std::int32_t unit) { RendererGL::bindTexture(0, unit, 0, 0); }
    void common() const
    {
        program_->setModelView(modelView().data());
        program_->setColorMatrix(colorMatrix_);
    }

    ComponentMesh& mesh_;
    std::uint32_t flags_;
    bool ncm_;
    const ComponentTexture* image_;
    const float* colorMatrix_;
    ShaderProgram* program_ = nullptr;
};

void Pass::blur()
{
    // Replaces the program drawEffects found under the mesh's own name with the one for this
    // level. If that one is missing, nothing is drawn, with no fallback to simple.
    use(programCaches().blur, blurProgramName(mesh_.uniforms.blurLevel, mesh_.uniforms.blurKind, ncm_));
    if (program_ == nullptr) {
        return;
    }
    const float k = blurDivisor();
    const float sw = storageW(image_);
    const float sh = storageH(image_);
    const float iw = image_ != nullptr ? static_cast<float>(image_->width()) : sw;
    const float ih = image_ != nullptr ? static_cast<float>(image_->height()) : sh;
    bind(0, 0);
    common();
    program_->setUniformVec2("texelSizeDiv", 1.0f / (sw * k), 1.0f / (sh * k));
    // Stops half a texel short of the picture's edge. With k = 1, a picture 800 wide in storage
    // 1024 wide gives 799.5 / 1024, about 0.781, the centre of the last column.
    program_->setUniformVec2("uvMax", (iw * k - 0.5f) / (sw * k), (ih * k - 0.5f) / (sh * k));
    program_->setUniformInt("texture1", 0);
    program_->setUniformInt("blurLevel", mesh_.uniforms.blurLevel);
    program_->setUniformInt("blurTarget", Kag::blurPage());
    // blurMix is also the mix value of "universal", "crossfade" and "scroll" in named, so changing
    // its range affects those too.
    program_->setUniformFloat("fInterpValue", mesh_.uniforms.blurMix);
    draw();
    unbind(0);
}

void Pass::defocus()
{
    const UvMax uv = uvMaxOf(image_);
    bind(0, 0);
    common();
    program_->setUniformInt("texture1", 0);
    program_->setUniformVec2("uvMax", uv.x, uv.y);
    // The mesh's offset is a share of the picture's width; uv.x turns it into a share of the
    // storage. An offset of 0.01 with uv.x 0.625 becomes 0.00625.
    program_->setUniformFloat("uvOffset", uv.x * mesh_.uniforms.defocus);
    // Two texels of the storage's width.
    program_->setUniformFloat("bias", 2.0f / storageW(image_));
    draw();
    unbind(0);
}

void Pass::simple(bool cma1)
{
    const ComponentTexture* texture = image_;
    const bool oneShot = mesh_.uniforms.oneShotTexture;
    // The flag is used up by this draw, before any early return. For that one draw a black picture
    // is swapped for the white one; other pictures stay as they are.
    if (oneShot) {
        mesh_.uniforms.oneShotTexture = false;
        if (texture != nullptr && texture == ComponentTexture::makeBlack().get()) {
            texture = ComponentTexture::makeWhite().get();
        }
    }
    RendererGL::bindComponentTexture(texture, 0, flags_ & kDrawNearest);
    ProgramCaches& caches = programCaches();
    // ncm is asked first because it needs no colour matrix at all; the alpha variant matters only
    // when a matrix is applied.
    if (ncm_) {
        use(caches.simpleNcm);
    } else if (cma1) {
        // A blur below level 1 arrives with the "blur" program already in use, so having a program
        // is not enough to keep it.
        use(caches.simpleCma1);
    } else if (program_ == nullptr || std::string_view(mesh_.shaderName) != "simple") {
        // "simple" itself, unknown names and a blur below level 1.
        use(caches.simple);
    }
    if (program_ == nullptr) {
        unbind(0);
        return;
    }
    program_->setModelView(modelView().data());
    program_->setUniformInt("texture", 0);
    // The ncm program is not sent a colour matrix; drawPlainAsBefore keeps to the same rule.
    if (!ncm_) {
        program_->setColorMatrix(colorMatrix_);
    }
    draw();
    // The same vertices are drawn a second time over the picture, with primitive 0 in place of the
    // mesh's own and another texture on unit 0. The matrices set above still apply.
    if (mesh_.uniforms.outline) {
        RendererGL::bindComponentTexture(ComponentTexture::makeRed2().get(), 0, 0);
        program_->draw(0, static_cast<std::int32_t>(mesh_.vbo()), mesh_.vertices());
    }
    unbind(0);
    PlainDrawMemo& memo = plainDrawMemo();
    // These exclusions match the ones drawPlainAsBefore tests. The local oneShot is needed because
    // the mesh's flag is already cleared by now.
    if (memo.taking && texture != nullptr && !oneShot && !mesh_.uniforms.outline) {
        memo.program = memo.simpleOf(program_);
    }
}

// drawEffects' simple branch for a plain picture, through `program`, with
// what the last plain draw of it left in place; false, having done
// nothing, when this draw is not that.
bool drawPlainAsBefore(ComponentMesh& mesh, const float* matrix, std::uint32_t flags, const SimpleShader& program)
{
    const MeshUniforms& u = mesh.uniforms;
    const ComponentTexture* image = mesh.imageTexture();
    // Every test comes before the first GL call or note, so that a refusal can go on to the full
    // path without undoing anything.
    if (mesh.shaderName != "simple" || u.outline || u.oneShotTexture || image == nullptr ||
        !ShaderProgram::redrawFits(mesh.vertices().size())) {
        return false;
    }
    flags = withBlendModeBit(flags);
    // A margin shift moves the vertices and uploads them again, which only the full path does.
    if ((flags & kDrawMarginShift) != 0) {
        return false;
    }
    const bool ncm = (flags & kDrawNoColorMatrix) != 0 || Matrix4::isIdentity(mesh.colorMatrix.data());
    const bool cma1 = !ncm && (flags & kDrawColorMatrixAlpha) != 0;
    ProgramCaches& caches = programCaches();
    const ShaderProgram* wanted = ncm ? caches.simpleNcm.get() : cma1 ? caches.simpleCma1.get() : caches.simple.get();
    // The choice must land on the very program the last draw used. After a draw with "simplencm",
    // a mesh with a tinting matrix wants "simple" and is refused.
    if (wanted != &program) {
        return false;
    }
    // drawEffects is bypassed here, so its note is made here, and only once the draw is certain,
    // or a refused mesh would be noted twice.
    RendererGL::noteDraw(mesh.shaderName);
    // Composed afresh, since the matrix argument or the target's size can differ, and
    // effectModelView must still report this draw.
    composeModelView(matrix);
    RendererGL::bindComponentTexture(image, 0, flags & kDrawNearest);
    program.setModelView(modelView().data());
    if (!ncm) {
        program.setColorMatrix(mesh.colorMatrix.data());
    }
    program.redraw(u.primitive, mesh.vertices());
    return true;
}

void Pass::haze()
{
    const float sw = storageW(image_);
    const float sh = storageH(image_);
    // The haze keeps off the picture's last texel on each side.
    const float uvx = image_ != nullptr ? (static_cast<float>(image_->width()) - 2.0f) / sw : 1.0f;
    // A picture 720 high in storage 1024 high gives 718 / 1024, about 0.701.
    const float uvy = image_ != nullptr ? (static_cast<float>(image_->height()) - 2.0f) / sh : 1.0f;
    const MeshHazeValues& h = mesh_.hazeValues();
    bind(0, 0);
    common();
    program_->setUniformInt("texture", 0);
    program_->setUniformFloat("Per", h.level);
    program_->setUniformFloat("ScaleW", uvx * 0.00125f);
    program_->setUniformFloat("ScaleH", uvy * 0.0016666667f);
    program_->setUniformFloat("Theta", h.phase);
    // Cycle and the three heights are scaled by uvy from shares of the picture to shares of the
    // storage; a centre of 0.5 with uvy 0.7 is sent as 0.35. The powers and the phase are not
    // positions and go unscaled.
    program_->setUniformFloat("Cycle", uvy * h.cycle);
    program_->setUniformFloat("Upper", uvy * h.upper);
    program_->setUniformFloat("Center", uvy * h.center);
    program_->setUniformFloat("Lower", uvy * h.lower);
    program_->setUniformFloat("UpperPow", h.upperpow);
    program_->setUniformFloat("CenterPow", h.centerpow);
    program_->setUniformFloat("LowerPow", h.lowerpow);
    // Packs each wave as three floats in a row, so wave 1 fills entries 3 to 5. The nine floats
    // hold three waves, the most a list may carry, and unused entries stay 0.
    const auto waveData = [](const HazeWaveList& waves) {
        std::array<float, 9> data{};
        for (std::size_t i = 0; i < waves.size(); ++i) {
            data[i * 3] = waves[i].factor;
            data[i * 3 + 1] = waves[i].phase;
            data[i * 3 + 2] = waves[i].amplitude;
        }
        return data;
    };
    // The count goes along with the data because a zero entry alone does not tell an unused wave
    // from a flat one.
    program_->setUniformInt("WaveCount", mesh_.hazeWaveCount());
    program_->setUniformMat3("WaveData", waveData(mesh_.hazeWaves()).data());
    program_->setUniformInt("LWaveCount", mesh_.hazeLWaveCount());
    program_->setUniformMat3("LWaveData", waveData(mesh_.hazeLWaves()).data());
    program_->setUniformVec2("uvMax", uvx, uvy);
    draw();
    unbind(0);
}

// Runs with the program of the same name already in use. Each branch sets only the uniforms its
// program takes, so a new effect needs both a program and a branch here.
void Pass::named(std::string_view name)
{
    const MeshUniforms& u = mesh_.uniforms;
    const UvMax uv = uvMaxOf(image_);
    if (name == "universal") {
        bind(0, 0);
        bind(1, 1);
        common();
        program_->setUniformFloat("fInterpValue", u.blurMix);
        program_->setUniformFloat("vague", u.vague);
        program_->setUniformInt("wipeout", u.wipeout ? 1 : 0);
        program_->setUniformInt("texture1", 0);
        program_->setUniformInt("texture2", 1);
        draw();
        unbind(0);
    } else if (name == "crossfade" || name == "scroll") {
        bind(0, 0);
        bind(1, 1);
        common();
        program_->setUniformFloat("fInterpValue", u.blurMix);
        if (name == "scroll") {
            program_->setUniformInt("vert", u.scrollVertical);
            // "scroll" takes its limit from the second picture, whose storage can be filled to a
            // different share than the first's.
            const UvMax uv2 = uvMaxOf(mesh_.textureAt(1));
            program_->setUniformVec2("uvMax", uv2.x, uv2.y);
        }
        program_->setUniformInt("texture1", 0);
        program_->setUniformInt("texture2", 1);
        draw();
        unbind(0);
        unbind(1);
    } else if (name == "wave") {
        bind(0, 0);
        common();
        program_->setUniformInt("texture", 0);
        program_->setUniformVec2("uvMax", uv.x, uv.y);
        // Frequency per pixel becomes phase per full storage height: 0.01 with storage 1024 high
        // gives 10.24.
        const float omega = storageH(image_) * u.waveFrequency;
        program_->setUniformFloat("CurOmega", omega);
        // Minus half the phase the picture itself spans. With uv.y 0.703125 and omega 10.24 the
        // picture spans 7.2, so the value is -3.6.
        program_->setUniformFloat("CurTheta", -uv.y * omega * 0.5f);
        program_->setUniformFloat("CurH", u.waveAmplitude / storageW(image_) * uv.x);
        program_->setUniformVec4("ColorVector", mesh_.colorVector.data());
        draw();
        unbind(0);
    } else if (name == "haze") {
        haze();
    } else if (name == "mosaic") {
        bind(0, 0);
        common();
        program_->setUniformInt("texture1", 0);
        program_->setUniformVec2("texSize", storageW(image_), storageH(image_));
        program_->setUniformInt("mosaicLevel", u.mosaicSize);
        draw();
        unbind(0);
    } else if (name == "noise" || name == "noisedodge") {
        // "noise" draws with no picture on unit 0, so whatever is bound there goes first; only
        // "noisedodge" puts the mesh's picture back.
        unbind(0);
        if (name == "noisedodge") {
            bind(0, 0);
        }
        common();
        program_->setUniformFloat("SeedR", u.noiseSeeds[0]);
        program_->setUniformFloat("SeedG", u.noiseSeeds[1]);
        program_->setUniformFloat("SeedB", u.noiseSeeds[2]);
        program_->setUniformVec2("originalSize", 1280.0f, 960.0f);
        program_->setUniformVec2("uvMax", uv.x, uv.y);
        draw();
        unbind(0);
    } else if (name == "stretch") {
        bind(0, 0);
        common();
        program_->setUniformVec4("ColorVector", mesh_.colorVector.data());
        program_->setUniformVec4("Rect", u.stretchRect.data());
        program_->setUniformVec2("UVScale", uv.x, uv.y);
        draw();
        unbind(0);
    }
    // "font" (glyphs are drawn by the text layer) and the other names draw nothing.
}

} // namespace

// The identity until the first pass has run. The address stays the same, so callers that need the
// values past the next draw must copy them.
const float* effectModelView()
{
    return modelView().data();
}

void drawEffects(ComponentMesh& mesh, const float* matrix, std::uint32_t flags)
{
    RendererGL::noteDraw(mesh.shaderName);
    flags = withBlendModeBit(flags);
    composeModelView(matrix);
    // Has to come before any branch draws, since it rewrites the vertex buffer they use.
    if ((flags & kDrawMarginShift) != 0) {
        shiftIntoMargin(mesh);
    }
    // An empty name does not fall back to simple as an unknown one does: it is logged and nothing
    // is drawn.
    if (mesh.shaderName.empty()) {
        orlet::OlLogger::error("%s", "!\"固定パイプラインは廃止されました\"");
        return;
    }
    // An identity matrix changes no colour, so it takes the cheaper way as if the flag were set.
    // Either reason also rules out the alpha variant.
    const bool ncm = (flags & kDrawNoColorMatrix) != 0 || Matrix4::isIdentity(mesh.colorMatrix.data());
    const bool cma1 = !ncm && (flags & kDrawColorMatrixAlpha) != 0;
    Pass pass(mesh, flags, ncm);
    const std::string_view name = mesh.shaderName;
    // "simple" goes straight to its variant; every other name is looked up first.
    if (name == "simple") {
        pass.simple(cma1);
        RendererGLSL::useProgram(nullptr);
        return;
    }
    pass.use(programCaches().meshNamed, name);
    // The name has no linked program, so the mesh is shown as a plain picture and does not vanish.
    if (!pass.hasProgram()) {
        pass.simple(cma1);
    } else if (name == "blur" && mesh.uniforms.blurLevel >= 1) {
        pass.blur();
    } else if (name == "defocus") {
        // Reached only for levels below 1, as the test above took the others; this order matters.
        pass.defocus();
    } else if (name == "blur") {
        pass.simple(cma1);
    } else {
        pass.named(name);
    }
    RendererGLSL::useProgram(nullptr);
}

void drawMeshEffects(ComponentMesh& mesh, const float* matrix, std::uint32_t flags)
{
    PlainDrawMemo& memo = plainDrawMemo();
    GlBackend& gl = GlBackend::current();
    const MeshUniforms& u = mesh.uniforms;
    // Each test guards part of what the last plain draw left behind. drawPlainAsBefore stands last
    // because it really draws, and must run only when the rest holds.
    if (memo.program != nullptr && memo.backend == &gl && memo.changes == gl.stateChanges() &&
        memo.depthMode == u.depthMode && memo.blendMode == u.blendMode && !RendererGL::checksEachCall() &&
        drawPlainAsBefore(mesh, matrix, flags, *memo.program)) {
        // The short draw's own changes are taken into the count, so that the next picture of the
        // run can match as well.
        memo.changes = gl.stateChanges();
        return;
    }
    // Emptied first, so that only a plain draw on the full path fills it again; after any other
    // effect the next draw finds nothing to build on.
    memo.program = nullptr;
    memo.taking = true;
    RendererGL::setDepthAndBlendMode(u.depthMode, u.blendMode);
    drawEffects(mesh, matrix, flags);
    // Without this, a later direct call of drawEffects would name its program in a memo whose
    // modes and count belong to another draw.
    memo.taking = false;
    if (memo.program != nullptr) {
        memo.backend = &gl;
        // Read after drawEffects has released its program and texture, so those releases do not
        // count as later changes.
        memo.changes = gl.stateChanges();
        memo.depthMode = u.depthMode;
        memo.blendMode = u.blendMode;
    }
}

} // namespace mirel::app::krkrz
