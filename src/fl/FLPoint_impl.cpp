/*
 * Writes a point as text: 1.5 and -2 give (x=1.5, y=-2).
 */
#include "dravel/flcore/FLPoint_impl.h"

#include <string>

namespace dravel::fl::flash::geom {

FLString FLPoint_impl::toString() const
{
    return FLString("(x=" + numberText(x) + ", y=" + numberText(y) + ")");
}

} // namespace dravel::fl::flash::geom
