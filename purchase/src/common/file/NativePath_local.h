#pragma once
// Native paths for the system-call fallbacks of the file layer.
#include "purchase/FileLayer.h"

namespace purchase::detail {

using NativePath = char[kNativePathCapacity];

// The native form of `path` in `buffer`. False when it does not fit: a path
// cut short could name another file, so the fallbacks refuse it instead.
bool toNativePathWhole(NativePath& buffer, const char* path);

} // namespace purchase::detail
