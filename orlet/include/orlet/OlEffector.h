#pragma once
// Counted effect objects the draw layer keeps alive; they hold no state yet.
#include "orlet/OlMemory.h"

namespace orlet::dw {

class OlEffector : public OlRefCountedAttr<noncopyable, int> {};
class OlGlow : public OlRefCountedAttr<noncopyable, int> {};
class OlBlur : public OlRefCountedAttr<noncopyable, int> {};

} // namespace orlet::dw
