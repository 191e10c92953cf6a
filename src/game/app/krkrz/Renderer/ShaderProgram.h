#pragma once
// A named GLSL program: its two stages (holding only their name tables once
// linked), the GL program and the uniform setters of the effect pass. The
// base class draws nothing; its subclasses feed the vertex attributes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/app/krkrz/Renderer/MeshVertex.h"
#include "game/app/krkrz/Renderer/ShaderStage.h"

namespace mirel::app::krkrz {

// A uniform's name as the effect pass writes it, with a hash worked out at
// compile time: a draw's lookups compare numbers first and a string only on
// a match.
class UniformName {
public:
    // Implicit: callers write the literal itself.
    template <std::size_t N>
    consteval UniformName(const char (&text)[N]) : text_(text, N - 1), hash_(hashOf(text_))
    {
    }

    std::string_view text() const { return text_; }
    std::uint32_t hash() const { return hash_; }
    // FNV-1a over the bytes.
    static constexpr std::uint32_t hashOf(std::string_view text)
    {
        std::uint32_t hash = 2166136261u;
        for (const char c : text) {
            hash = (hash ^ static_cast<std::uint8_t>(c)) * 16777619u;
        }
        return hash;
    }

private:
    std::string_view text_;
    std::uint32_t hash_;
};

class ShaderProgram {
public:
    // The fragment file name ("<source>.fsh") selects the built-in sources;
    // any other name gives empty sources, which fail to link.
    ShaderProgram(const char* vertexFile, const char* fragmentFile);
    virtual ~ShaderProgram() = default;
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // 0 after success or when a stage object cannot be made, -1 after a link failure.
    std::int32_t CreateShader(const char* vertexFile, const std::string& vertexSource, const char* fragmentFile,
                              const std::string& fragmentSource);
    // Primitive 0 line strip, 1 triangle strip, other triangles; the second
    // argument is not used.
    virtual void draw(std::int32_t primitive, std::int32_t unused, const std::vector<MeshVertex>& vertices) const;
    // Whether a redraw (SimpleShader::redraw) of `vertices` vertices fits
    // where the last draw's went.
    static bool redrawFits(std::size_t vertices);

    // Each does nothing when the stage is missing or the name has no location.
    void setModelView(const float* matrix) const;
    void setColorMatrix(const float* matrix) const;
    void setUniformInt(UniformName name, std::int32_t value) const;
    void setUniformFloat(UniformName name, float value) const;
    void setUniformVec2(UniformName name, float x, float y) const;
    void setUniformVec4(UniformName name, const float* values) const;
    void setUniformMat3(UniformName name, const float* values) const;

    ShaderStage* vertexStage() const { return vertexStage_.get(); }
    ShaderStage* fragmentStage() const { return fragmentStage_.get(); }
    // Destroys both stages, deleting GL shaders they still hold.
    void destroyStages();

    std::uint32_t m_Program = 0;

protected:
    // Points attributes 0-2 (and 3 with `secondCoordinate`) into the
    // vertices, which are read from client memory, and draws them.
    static void drawVertices(std::int32_t primitive, const std::vector<MeshVertex>& vertices, bool secondCoordinate);

private:
    struct LocatedUniform {
        std::string name;
        std::uint32_t hash = 0;
        std::int32_t location = -1;
        // The text of the last UniformName that matched: a constant of static
        // storage (the constructor is consteval), so its address stands for
        // its contents and a draw's lookup mostly compares one pointer.
        mutable const char* matched = nullptr;
    };

    std::int32_t fragmentLocation(UniformName name) const;

    std::unique_ptr<ShaderStage> vertexStage_;
    std::unique_ptr<ShaderStage> fragmentStage_;
    // The two uniforms every effect sets, looked up once after the link;
    // -1 when missing or the stages are gone.
    std::int32_t modelViewLocation_ = -1;
    std::int32_t colorMatrixLocation_ = -1;
    // The fragment stage's located uniforms, flat: a handful of names per
    // program, so a scan that compares hashes first beats a tree per draw.
    // Empty once the stages are gone.
    std::vector<LocatedUniform> fragmentUniforms_;
};

} // namespace mirel::app::krkrz
