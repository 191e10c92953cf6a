#pragma once
// The effect pass that ends every mesh draw: composes the model-view matrix
// with the target framebuffer's margin scale and aspect, chooses the GLSL
// program from the mesh's shader name (and blur level), binds its textures,
// sets the uniforms the program has and draws the vertex list.
#include <cstdint>

namespace mirel::app::krkrz {

class ComponentMesh;

// `matrix` is optional (16 floats, column-major); `flags` the draw flags.
void drawEffects(ComponentMesh& mesh, const float* matrix, std::uint32_t flags);
// The end of ComponentMesh::draw: the mesh's depth and blend modes, then
// drawEffects. A plain picture (the simple effect, its texture, no outline)
// after another with nothing changed on record since finds the set-up that
// one left in place and sends only the picture, the uniforms that differ
// and the draw. The per-call error checks take the full path.
void drawMeshEffects(ComponentMesh& mesh, const float* matrix, std::uint32_t flags);
// The model-view matrix of the last pass (kept between draws).
const float* effectModelView();

} // namespace mirel::app::krkrz
