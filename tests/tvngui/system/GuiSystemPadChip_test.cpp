// The pad chip image the GUI system keeps: the first one given wins, and
// every manager, made before or after, cuts its chips from that one.

// GLEW goes ahead of any other GL header.
#include "../ScopedGlContext.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "GuiSystemTestSupport.h"
#include "TestImageFiles.h"
#include "orlet/OlTexture.h"
#include "tvn/gui/ImageAsset.h"

namespace tvn::gui::test {
namespace {

// A transparent image of the given size: only its size matters here.
dravel::test::Bytes systemChipPng(int width, int height)
{
    dravel::test::PngDescription png;
    png.width = static_cast<std::uint32_t>(width);
    png.height = static_cast<std::uint32_t>(height);
    png.rows.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
    return dravel::test::encodePng(png);
}

// A system with no font threads, shut down at the end of the scope.
struct ScopedChipSystem {
    GuiSystem* system = GuiSystem::getInstance(0);
    ScopedChipSystem() { system->setFontWorkerCount(0); }
    ~ScopedChipSystem() { GuiSystem::destroyInstance(); }
};

int chipSheetWidth(const GuiManager& manager)
{
    const ImageAsset* sheet = manager.getPadChipSheet();
    return sheet != nullptr && sheet->hasTexture() ? sheet->getOlTexture()->getWidth() : 0;
}

TEST(GuiSystem, PadChipFirstCallWins)
{
    const ScopedGlContext gl;
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    const ScopedChipSystem scope;
    GuiSystem* system = scope.system;
    GuiManager* before = system->createGuiManager();
    {
        // The system keeps its own copy: the caller's bytes may go.
        const dravel::test::Bytes first = systemChipPng(176, 88);
        system->setPadChipImage(first.data(), static_cast<std::int32_t>(first.size()), "gamepad.png");
    }
    const dravel::test::Bytes second = systemChipPng(88, 88);
    system->setPadChipImage(second.data(), static_cast<std::int32_t>(second.size()), "other.png");
    GuiManager* after = system->createGuiManager();

    EXPECT_EQ(chipSheetWidth(*before), 176);
    EXPECT_EQ(chipSheetWidth(*after), 176);
    ASSERT_NE(after->getPadChipSheet(), nullptr);
    EXPECT_EQ(after->getPadChipSheet()->getChipCount(), ImageAsset::kPadChipCount);
}

TEST(GuiSystem, PadChipRefusedWithoutAnImage)
{
    const ScopedGlContext gl;
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    const ScopedChipSystem scope;
    GuiSystem* system = scope.system;
    system->setPadChipImage(nullptr, 64, "gamepad.png");
    EXPECT_EQ(system->createGuiManager()->getPadChipSheet(), nullptr);
    // The refused call did not count as the first.
    const dravel::test::Bytes image = systemChipPng(88, 88);
    system->setPadChipImage(image.data(), static_cast<std::int32_t>(image.size()), "gamepad.png");
    EXPECT_EQ(chipSheetWidth(*system->createGuiManager()), 88);
}

} // namespace
} // namespace tvn::gui::test
