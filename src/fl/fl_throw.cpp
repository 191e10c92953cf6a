/*
 * Raises errors as C++ exceptions, either as a shared error pointer or as a string.
 */
#include "dravel/flcore/fl_throw.h"

namespace dravel::fl {

void throwError(flcore::fl_shared_ptr<FLBaseForShared_impl> error)
{
    flcore::fl_shared_ptr<FLError_impl> raised;
    // A null error still throws, as an empty pointer.
    if (error) raised = error->sharedFromThis<FLError_impl>();
    throw raised;
}

void throwString(const char* text)
{
    throw FLString(text);
}

} // namespace dravel::fl
