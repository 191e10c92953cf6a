// The service-side helpers the stage model reads: the play mode test,
// resource paths that never leave the root, and the service's name tables.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "CapturingSink.h"
#include "../KagResourceFolder.h"
#include "game/app/krkrz/base/KAGConfig.h"
#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/base/KAGResource.h"
#include "game/app/krkrz/compile/KAGService.h"
#include "game/app/krkrz/stage/KAGStateManager.h"
#include "game/app/krkrz/module/Kag.h"

namespace dravel::test::kagservicehelpers {

namespace Kag = mirel::app::krkrz::Kag;
using mirel::app::krkrz::KAGResource;
using mirel::app::krkrz::KAGService;

// Checks small helpers around state that belongs to the whole module: the play mode, the resource
// root, the layer name tables and the stage service. Most checks set or pass a value and read the
// answer straight back. The last test instead fills the configuration, the layers and the font
// creator, calls Kag::terminate and looks at what remains, so everything it builds must exist
// before that call.
TEST(KagPlayMode, StoryModesFollowTheStoryRules)
{
    const struct {
        std::int32_t mode;
        std::int32_t subIndex;
        bool story;
    } cases[] = {
        {0, 0, false}, {1, 0, true},   {2, 0, true},  {3, 0, false}, {4, 0, false},
        {5, 0, true},  {6, 13, false}, {6, 14, true}, {6, 39, true}, {6, 40, false},
    };
    // Modes 1, 2 and 5 count as story at sub-index 0. Mode 6 depends on the sub-index: the pairs
    // 13/14 and 39/40 mark both ends of the range 14 to 39.
    for (const auto& item : cases) {
        SCOPED_TRACE(testing::Message() << item.mode << "/" << item.subIndex);
        Kag::setPlayMode(item.mode, item.subIndex);
        EXPECT_EQ(Kag::checkPlayMode(), item.story);
    }
    // The mode outlives the test, so it is put back to 0 for those that follow.
    Kag::setPlayMode(0);
}

TEST(KagResourcePath, NamesStayBelowTheRoot)
{
    kag::KagResourceFolder folder;
    const std::string config = KAGResource::makePath("KAGConfig.json");
    const std::string root = mirel::app::loader::Loader::getInstance()->getResourceRoot();
    EXPECT_EQ(config, root + "/KAGConfig.json");
    EXPECT_EQ(KAGResource::makePath("flow/ch01.fcf"), root + "/flow/ch01.fcf");
    // An empty name is not a refusal: it gives the root with a slash, while a refused name gives
    // an empty string.
    EXPECT_EQ(KAGResource::makePath(""), root + "/");
    // Two dots inside a longer name are ordinary characters. Only a whole ".." component is
    // refused.
    EXPECT_EQ(KAGResource::makePath("a..b/c"), root + "/a..b/c");
    CapturingSink sink;
    // The last name needs its explicit length, or the view would end at the NUL and test plain
    // "a". "flow/.." is refused although it would only lead back to the root.
    for (const std::string_view name :
         {std::string_view("/etc/passwd"), std::string_view("\\x"), std::string_view("flow\\x"),
          std::string_view("../KAGConfig.json"), std::string_view("flow/../../x"), std::string_view("flow/.."),
          std::string_view("a\0b", 3)}) {
        SCOPED_TRACE(std::string(name));
        EXPECT_EQ(KAGResource::makePath(name), "");
    }
    EXPECT_TRUE(sink.contains("makePath refused ../KAGConfig.json"));
}

TEST(KagServiceNames, PositionNamesAndFreeCodes)
{
    const auto& codes = mirel::app::krkrz::freeLayerCodes();
    EXPECT_EQ(codes[0], "0");
    EXPECT_EQ(codes[39], "39");
    EXPECT_EQ(codes[40], "");
    // Letter case matters: l, r, L, R and c give 0 to 4 in that order.
    const std::string names = std::string(mirel::app::krkrz::positionLayerName('l')) +
                              mirel::app::krkrz::positionLayerName('r') + mirel::app::krkrz::positionLayerName('L') +
                              mirel::app::krkrz::positionLayerName('R') + mirel::app::krkrz::positionLayerName('c');
    EXPECT_EQ(names, "01234");
    // Unknown letters and 0 give an empty string, not null, so the result can be used as text
    // without a check.
    EXPECT_STREQ(mirel::app::krkrz::positionLayerName('a'), "");
    EXPECT_STREQ(mirel::app::krkrz::positionLayerName(0), "");
    EXPECT_EQ(KAGService::getBacklayModeAttribute({{"backlaymode", "257"}}), 1);
    EXPECT_EQ(KAGService::getBacklayModeAttribute({}), 0);
}

TEST(KagLifecycle, TerminateReleasesConfigurationLayersAndFonts)
{
    namespace KAGConfig = mirel::app::krkrz::KAGConfig;
    KAGConfig::loadText(R"({"charactors": ["yunn"]})", "KAGConfig.json");
    ASSERT_EQ(KAGConfig::getStringList("charactors").size(), 1u);
    // This manager is read again after terminate, which replaces its layers but keeps the manager.
    const auto manager = KAGService::instance().stateManager();
    manager->layerSet()->createLayer(nullptr, 1, "0");
    KAGService::instance().startFontCreator();
    const auto fonts = KAGService::instance().fontCreator();
    ASSERT_NE(fonts, nullptr);
    KAGService::instance().startFontCreator();
    EXPECT_EQ(KAGService::instance().fontCreator(), fonts) << "one creator while the module lives";

    Kag::terminate();
    EXPECT_EQ(KAGService::instance().fontCreator(), nullptr);
    EXPECT_TRUE(KAGConfig::getStringList("charactors").empty());
    // Only the fresh page bases of the next play are left.
    const auto& layers = manager->layerSet()->layers();
    ASSERT_EQ(layers.size(), 2u);
    // The bases are asked for again here because terminate made new ones. The front base comes
    // first in the list.
    EXPECT_EQ(layers.front(), manager->foreBase());
    EXPECT_EQ(layers.back(), manager->backBase());
}

} // namespace dravel::test::kagservicehelpers
