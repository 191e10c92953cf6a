#pragma once
// The game's intrusive list node and list: the engine's (an element carries
// its own links; the list owns nothing).
#include "dravel/fw/util/ListNode.h"

namespace mirel::app::util {

template <class T>
using ListNode = dravel::fw::util::ListNode<T>;
template <class T>
using IntrusiveList = dravel::fw::util::IntrusiveList<T>;

} // namespace mirel::app::util
