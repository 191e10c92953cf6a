/*
 * Keeps a camera both as eye, target and up vectors and as a transform, and brings one in line
 * with the other. setTransform derives the vectors from a matrix, and rebuild derives the matrix
 * from the vectors. Code that writes the vectors directly has to call rebuild afterwards, or the
 * transform goes stale.
 */
#include "dravel/fw/world/scene/SceneCamera.h"

#include "fw/world/scene/SceneVectors.h"

namespace dravel::fw::world::scene {

using namespace vectors;

// Needs no waiting, so it reports completion at once. It overwrites any lens values set earlier.
int SceneCamera::loadStep()
{
    fieldOfView_ = 60.0f;
    farClip_ = 10000.0f;
    nearClip_ = 1.0f;
    return 1;
}

void SceneCamera::setTransform(const orlet::dw::Matrix44& transform)
{
    // Measured before eye_ changes, since a matrix holds no target distance. With distance 5, a
    // new eye at (1, 0, 0) and forward (0, 0, 1), the target becomes (1, 0, 5).
    const float distance = length(minus(target_, eye_));
    eye_ = column(transform, 3);
    up_ = column(transform, 1);
    target_ = asPoint(plus(eye_, scaled(column(transform, 2), distance)));
    rebuild();
}

Vector4 SceneCamera::direction() const
{
    return normalized(minus(target_, eye_));
}

// up_ has to be a unit vector at right angles to the view; it is copied as it stands, and
// otherwise the axes come out skewed.
void SceneCamera::rebuild()
{
    const Vector4 forward = direction();
    orlet::dw::Matrix44& transform = transformRef();
    // Up cross forward gives right: (0, 1, 0) and (0, 0, 1) give (1, 0, 0).
    setColumn(transform, 0, cross(up_, forward));
    setColumn(transform, 1, up_);
    setColumn(transform, 2, forward);
    setColumn(transform, 3, eye_);
}

void SceneCamera::copyView(const SceneCamera& other)
{
    eye_ = other.eye_;
    target_ = other.target_;
    up_ = other.up_;
    fieldOfView_ = other.fieldOfView_;
    nearClip_ = other.nearClip_;
    farClip_ = other.farClip_;
    // The other transform is copied whole, so no rebuild is needed. The key stays this camera's
    // own.
    transformRef() = other.getTransform();
}

} // namespace dravel::fw::world::scene
