#pragma once
// Turns an effect path (a ".vfxb" file named by a message key) into a shared
// effect. This system has no effect runtime: every request answers no
// effect, so effect keys only send their messages.
#include <memory>

#include "GuiEffect.h"

namespace tvn::gui {

class GuiEffectLoader {
public:
    // A reader of ".vfxb" files goes behind this call.
    static std::shared_ptr<GuiEffect> load(const char* path);
};

} // namespace tvn::gui
