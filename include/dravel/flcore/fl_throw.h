#pragma once
// The runtime's two ways of raising: an error object thrown as its own
// fl_shared_ptr<FLError_impl> (a handler may catch it as that or as
// boost::shared_ptr<FLError_impl>), and a plain FLString thrown by value.
// Nothing in the runtime catches either.
#include "dravel/flcore/FLError_impl.h"
#include "dravel/flcore/fl_shared_ptr_type.h"

namespace dravel::fl {

// The texts the runtime raises.
inline constexpr char kBroadcastOfBubblingEventsProhibited[] = "Broadcast of bubbling events is prohibited";
inline constexpr char kByteArrayGetPosError[] = "FLByteArray_impl::StreamBuff::getPos error";
inline constexpr char kByteArrayOverflowError[] = "FLByteArray_impl::StreamBuff::overflow  error";

// Throws the object's own shared pointer, found through its weak reference
// to itself: the very object, an argument error staying one. An object that
// is no error (or none) throws an empty pointer. `error` is released while
// the exception leaves.
[[noreturn]] void throwError(flcore::fl_shared_ptr<FLBaseForShared_impl> error);
// Throws FLString(text): the null string for a null pointer.
[[noreturn]] void throwString(const char* text);

} // namespace dravel::fl
