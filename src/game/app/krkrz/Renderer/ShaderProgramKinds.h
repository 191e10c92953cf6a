#pragma once
// The program classes of the registry; they differ only in the vertex
// attributes their draw feeds.
#include "game/app/krkrz/Renderer/ShaderProgram.h"

namespace mirel::app::krkrz {

// Position, coordinate and colour.
class SimpleShader : public ShaderProgram {
public:
    using ShaderProgram::ShaderProgram;
    void draw(std::int32_t primitive, std::int32_t unused, const std::vector<MeshVertex>& vertices) const override;
    // The last draw again with other vertices (which redrawFits), for a
    // caller that knows nothing on record changed since this program's last
    // draw: only the draw reaches GL.
    void redraw(std::int32_t primitive, const std::vector<MeshVertex>& vertices) const;
};

// The simple three and the second texture coordinate.
class CrossfadeShader : public ShaderProgram {
public:
    using ShaderProgram::ShaderProgram;
    void draw(std::int32_t primitive, std::int32_t unused, const std::vector<MeshVertex>& vertices) const override;
};

class UniversalShader : public CrossfadeShader {
public:
    using CrossfadeShader::CrossfadeShader;
};

class MosaicShader : public CrossfadeShader {
public:
    using CrossfadeShader::CrossfadeShader;
};

class ScrollShader : public CrossfadeShader {
public:
    using CrossfadeShader::CrossfadeShader;
};

} // namespace mirel::app::krkrz
