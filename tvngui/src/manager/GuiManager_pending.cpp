// GuiManager: the operations the framework does not have yet (drawing and
// dump, screen geometry and the screen change, composition files and font
// options, input masks, colour matrices, the pad chip sheet and the focus and
// texture forwards). Each one stops the program with a line naming it, so a caller that
// reaches one early is found at once instead of going on with a silently
// wrong manager.
#include <cstdlib>

#include "orlet/OlLogger.h"
#include "tvn/gui/GuiManager.h"

namespace tvn::gui {
namespace {

[[noreturn]] void notAvailableYet(const char* operation)
{
    orlet::OlLogger::error("[tvngui] %s is not available yet", operation);
    std::abort();
}

} // namespace

void GuiManager::drawSection(std::int32_t /*section*/, const Matrix4* /*projection2D*/)
{
    notAvailableYet("drawSection");
}

std::int32_t GuiManager::setup(const std::string& /*rootPath*/, std::int32_t /*width*/, std::int32_t /*height*/)
{
    notAvailableYet("setup");
}

void GuiManager::setTextureOption(bool /*option*/)
{
    notAvailableYet("setTextureOption");
}

void GuiManager::loadTexture(orlet::dw::OlRefPtr<orlet::dw::OlTexture>& /*result*/, const char* /*name*/,
                             std::uint32_t /*flags*/)
{
    notAvailableYet("loadTexture");
}

GuiAtlas* GuiManager::loadAtlasInfo(const char* /*folder*/, const char* /*fileName*/, std::int32_t /*value*/,
                                    bool /*resident*/)
{
    notAvailableYet("loadAtlasInfo");
}

void GuiManager::unloadAtlasInfo(const char* /*name*/)
{
    notAvailableYet("unloadAtlasInfo");
}

const GuiAtlasEntry* GuiManager::findTexture(std::string* /*atlasName*/, const char* /*textureName*/)
{
    notAvailableYet("findTexture");
}

float GuiManager::getLayoutScale(std::int32_t /*designWidth*/, std::int32_t /*designHeight*/)
{
    notAvailableYet("getLayoutScale");
}

Vector4 GuiManager::designToScreen(float /*x*/, float /*y*/, float /*height*/, std::int32_t /*designWidth*/,
                                   std::int32_t /*designHeight*/, std::int32_t /*anchor*/)
{
    notAvailableYet("designToScreen");
}

void GuiManager::dump()
{
    notAvailableYet("dump");
}

void GuiManager::setFontFloatOption(const orlet::OlQID& /*label*/, float /*value*/)
{
    notAvailableYet("setFontFloatOption");
}

void GuiManager::applyScreenChange()
{
    notAvailableYet("applyScreenChange");
}

void GuiManager::setAspectLimits(std::int32_t /*a1*/, std::int32_t /*b1*/, std::int32_t /*a2*/, std::int32_t /*b2*/)
{
    notAvailableYet("setAspectLimits");
}

CollisionNode* GuiManager::releaseCapturedCollision()
{
    notAvailableYet("releaseCapturedCollision");
}

void GuiManager::setTextureHostByte(bool /*value*/)
{
    notAvailableYet("setTextureHostByte");
}

bool GuiManager::getTextureHostByte() const
{
    notAvailableYet("getTextureHostByte");
}

void GuiManager::setTouchCapture(bool /*capture*/)
{
    notAvailableYet("setTouchCapture");
}

GuiViewportRect GuiManager::getViewportRect() const
{
    notAvailableYet("getViewportRect");
}

void GuiManager::setCollisionOption(bool /*value*/)
{
    notAvailableYet("setCollisionOption");
}

orlet::OlQID GuiManager::getCapturedCollisionName() const
{
    notAvailableYet("getCapturedCollisionName");
}

std::int32_t GuiManager::getEffectiveOrientation() const
{
    notAvailableYet("getEffectiveOrientation");
}

void GuiManager::setFontOptionA(bool /*value*/)
{
    notAvailableYet("setFontOptionA");
}

void GuiManager::setFixedSetupMode(bool /*fixed*/)
{
    notAvailableYet("setFixedSetupMode");
}

void GuiManager::setLanguage(const std::string& /*code*/)
{
    notAvailableYet("setLanguage");
}

void GuiManager::relayout()
{
    notAvailableYet("relayout");
}

GuiNode* GuiManager::getFocus()
{
    notAvailableYet("getFocus");
}

void GuiManager::refreshFocus()
{
    notAvailableYet("refreshFocus");
}

void GuiManager::focusFirst()
{
    notAvailableYet("focusFirst");
}

void GuiManager::pushFocus(GuiNode* /*node*/)
{
    notAvailableYet("pushFocus");
}

void GuiManager::setFocus(GuiNode* /*node*/)
{
    notAvailableYet("setFocus");
}

void GuiManager::popFocus()
{
    notAvailableYet("popFocus");
}

void GuiManager::addDecideEntry(GuiNode* /*node*/, std::uint32_t /*first*/, std::uint32_t /*second*/)
{
    notAvailableYet("addDecideEntry");
}

void GuiManager::removeDecideEntry(const orlet::OlQID& /*nodeId*/)
{
    notAvailableYet("removeDecideEntry");
}

void GuiManager::setCursorPosition(const GuiCursorRequest& /*request*/, std::uint32_t /*first*/,
                                   std::uint32_t /*second*/)
{
    notAvailableYet("setCursorPosition");
}

void GuiManager::restoreCursor()
{
    notAvailableYet("restoreCursor");
}

void GuiManager::removeUserCollision(const orlet::OlQID& /*nodeId*/)
{
    notAvailableYet("removeUserCollision");
}

void GuiManager::clearUserCollisions()
{
    notAvailableYet("clearUserCollisions");
}

void GuiManager::setNavigationOption(bool /*option*/)
{
    notAvailableYet("setNavigationOption");
}

const std::uint8_t* GuiManager::getFocusValue() const
{
    notAvailableYet("getFocusValue");
}

void GuiManager::setColorMatrixMode(std::int32_t /*mode*/)
{
    notAvailableYet("setColorMatrixMode");
}

std::int32_t GuiManager::getColorMatrixMode() const
{
    notAvailableYet("getColorMatrixMode");
}

Matrix4 GuiManager::getColorMatrix() const
{
    notAvailableYet("getColorMatrix");
}

void GuiManager::loadFontConfig(const std::string& /*fileName*/)
{
    notAvailableYet("loadFontConfig");
}

void GuiManager::setFontOptionB(bool /*value*/)
{
    notAvailableYet("setFontOptionB");
}

void GuiManager::getGlyphOffset(float& /*x*/, float& /*y*/) const
{
    notAvailableYet("getGlyphOffset");
}

void GuiManager::setButtonSwap(bool /*swap*/)
{
    notAvailableYet("setButtonSwap");
}

void GuiManager::setDecideCancelSwap(bool /*swap*/)
{
    notAvailableYet("setDecideCancelSwap");
}

std::uint32_t GuiManager::getDecideButtonBit() const
{
    notAvailableYet("getDecideButtonBit");
}

std::uint32_t GuiManager::getCancelButtonBit() const
{
    notAvailableYet("getCancelButtonBit");
}

std::uint32_t GuiManager::getThirdButtonBit() const
{
    notAvailableYet("getThirdButtonBit");
}

std::uint32_t GuiManager::getFourthButtonBit() const
{
    notAvailableYet("getFourthButtonBit");
}

void GuiManager::loadCompositionConfig(const std::string& /*rootPath*/)
{
    notAvailableYet("loadCompositionConfig");
}

void GuiManager::setPadType(std::int32_t /*type*/)
{
    notAvailableYet("setPadType");
}

bool GuiManager::isCreatingFonts() const
{
    notAvailableYet("isCreatingFonts");
}

void GuiManager::applyColorSet(const std::string& /*group*/, const std::string& /*source*/)
{
    notAvailableYet("applyColorSet");
}

void GuiManager::setPadChipImage(const void* /*bytes*/, std::int32_t /*size*/, const char* /*fileName*/)
{
    notAvailableYet("setPadChipImage");
}

void GuiManager::applyFontSet(const std::string& /*group*/, const std::string& /*source*/)
{
    notAvailableYet("applyFontSet");
}

void GuiManager::setForcedOrientation(std::int32_t /*orientation*/)
{
    notAvailableYet("setForcedOrientation");
}

std::int32_t GuiManager::setResolutionLevel(std::int32_t /*level*/)
{
    notAvailableYet("setResolutionLevel");
}

std::int32_t GuiManager::getTextureLevel() const
{
    notAvailableYet("getTextureLevel");
}

void GuiManager::setTextureLevelWithReload(std::int32_t /*level*/, bool /*reload*/)
{
    notAvailableYet("setTextureLevelWithReload");
}

void GuiManager::setTextureLevel(std::int32_t /*level*/)
{
    notAvailableYet("setTextureLevel");
}

void GuiManager::loadPadChipImage(const std::string& /*path*/)
{
    notAvailableYet("loadPadChipImage");
}

} // namespace tvn::gui
