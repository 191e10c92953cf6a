// Skeleton: the table of show and hide styles.
#include "tvn/gui/CustomAnimation.h"

#include "../manager/GuiTeardownLog.h"

namespace tvn::gui {

// The note is written in the destructor's body, so sets_ still exists at that point and is
// destroyed afterwards.
CustomAnimation::~CustomAnimation()
{
    noteTeardown("CustomAnimation");
}
void CustomAnimation::setEntry(std::int32_t, std::int32_t, const CustomAnimationRecord&, const CustomAnimationRecord&) {}
const CustomAnimationPair* CustomAnimation::find(std::int32_t, std::int32_t) const
{
    return nullptr;
}
void CustomAnimation::registerDefaults() {}
// Drops the stored sets but keeps the object usable; clearing an empty table changes nothing.
void CustomAnimation::clear()
{
    sets_.clear();
}
std::int32_t CustomAnimation::slideInBounce(std::int32_t, CucstomAnimationCallbackParam&) const
{
    return 1;
}
std::int32_t CustomAnimation::revealLines(CucstomAnimationCallbackParam&) const
{
    return 1;
}

} // namespace tvn::gui
