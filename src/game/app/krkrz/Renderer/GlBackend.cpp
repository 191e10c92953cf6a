#include "game/app/krkrz/Renderer/GlBackend.h"

#include <bit>

#include "game/app/debug/DebugString.h"
#include "game/app/krkrz/Renderer/NullGlBackend.h"
#include "game/app/krkrz/Renderer/RendererGL.h"
#include "game/app/loader/ImageDecoder.h"

namespace mirel::app::krkrz {
namespace {

void checkDebugStringDraw(const char* file, std::int32_t line)
{
    const std::uint32_t error = GlBackend::current().getError();
    if (error != 0) {
        RendererGL::logGLError("", error, file, line);
    }
}

} // namespace

GlBackend& GlBackend::nullBackend()
{
    return NullGlBackend::instance();
}

void GlBackend::install(GlBackend* backend)
{
    installed_ = backend != nullptr ? backend : &NullGlBackend::instance();
    // Not markStateUnknown: nothing waiting may reach a context that is gone.
    installed_->state_.markUnknown();
    // The game's debug text draws on the same context, and the loader's
    // decodes let go of the renderer's memory when theirs runs out.
    debug::DebugString::setGlErrorCheck(&checkDebugStringDraw);
    loader::installMemoryRelief(&RendererGL::clearImageCacheAndFinish);
}

void GlBackend::resendTextureBinding()
{
    const std::int64_t unit = state_.activeTexture();
    if (unit < 0) {
        return;
    }
    doActiveTexture(static_cast<std::uint32_t>(unit));
    const std::int64_t texture = state_.boundTexture();
    if (texture >= 0) {
        doBindTexture(kTexture2D, static_cast<std::uint32_t>(texture));
    }
}

void GlBackend::sendReleases()
{
    const GlStateRecord::Releases releases = state_.takeReleases();
    // The caller's unit is active again afterwards: an upload goes to its binding.
    const std::int64_t callerUnit = state_.activeTexture();
    // Only the units and attributes whose bit is set: mostly one or two of them.
    for (std::uint32_t units = releases.textures | releases.texturing; units != 0; units &= units - 1) {
        const auto unit = static_cast<std::uint32_t>(std::countr_zero(units));
        const std::uint32_t bit = 1u << unit;
        activeTexture(GlStateRecord::kTextureUnit0 + unit);
        if ((releases.texturing & bit) != 0 && state_.setCapability(kTexture2D, false)) {
            doDisable(kTexture2D);
        }
        if ((releases.textures & bit) != 0 && state_.bindTexture(kTexture2D, 0)) {
            doBindTexture(kTexture2D, 0);
        }
    }
    if (callerUnit >= 0) {
        activeTexture(static_cast<std::uint32_t>(callerUnit));
    }
    if (releases.program && state_.useProgram(0)) {
        doUseProgram(0);
    }
    for (std::uint32_t attributes = releases.attributes; attributes != 0; attributes &= attributes - 1) {
        const auto index = static_cast<std::uint32_t>(std::countr_zero(attributes));
        if (state_.setAttributeEnabled(index, false)) {
            doDisableVertexAttribArray(index);
        }
    }
}

} // namespace mirel::app::krkrz
