#include "game/app/krkrz/Renderer/GlBackend.h"

#include "game/app/krkrz/Renderer/NullGlBackend.h"

namespace mirel::app::krkrz {

GlBackend& GlBackend::nullBackend()
{
    return NullGlBackend::instance();
}

void GlBackend::install(GlBackend* backend)
{
    installed_ = backend != nullptr ? backend : &NullGlBackend::instance();
    // Not markStateUnknown: nothing waiting may reach a context that is gone.
    installed_->state_.markUnknown();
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
    for (std::uint32_t unit = 0; unit < GlStateRecord::kTextureUnits; ++unit) {
        const std::uint32_t bit = 1u << unit;
        if (((releases.textures | releases.texturing) & bit) == 0) {
            continue;
        }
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
    for (std::uint32_t index = 0; index < GlStateRecord::kVertexAttributes; ++index) {
        if ((releases.attributes & (1u << index)) != 0 && state_.setAttributeEnabled(index, false)) {
            doDisableVertexAttribArray(index);
        }
    }
}

} // namespace mirel::app::krkrz
