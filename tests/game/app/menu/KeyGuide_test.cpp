// The key guide over the "f_keyguide" fixture: the picture of the key map's
// pad setting with the scroll height it gives, the bar's size handed to its
// marks, and only "to_back" closing.
#include <gtest/gtest.h>

#include <string>

#include "../../../tvngui/manager/GuiManagerTestSeam.h"
#include "FileBytes.h"
#include "Fixtures.h"
#include "game/app/input/GameKeyMap.h"
#include "game/app/menu/MenuKeyGuide.h"
#include "tvn/gui/GuiNode.h"

namespace dravel::test::menus::keyguide {
namespace {

namespace menu = mirel::app::menu;
using mirel::app::input::GameKeyMap;

// Runs one guide through both pad settings on the same layout, so the second row also proves that
// the first row's picture is hidden again and its height replaced.
TEST(KeyGuide, PictureFollowsPadSetting)
{
    ScopedNodeFactory factory;
    ScopedMemoryFiles files;
    ManagerPtr manager = makeInitializedManager();
    manager->setRootPath("/gui", "");
    const Bytes bytes = readBytes(fixturePath("gui/saveload/f_keyguide.gut"));
    MenuRef layout =
        makeMenuWithLayerText(*manager, files.access, "f_keyguide", std::string(bytes.begin(), bytes.end()));
    // The key map is a global instance. It must not exist yet, because the test creates its own
    // here and destroys it at the end.
    ASSERT_EQ(GameKeyMap::instance(), nullptr);
    GameKeyMap* keys = GameKeyMap::create(nullptr);
    menu::MenuKeyGuide guide;
    guide.storeLayout(layout.get());
    guide.onLoaded();
    const struct {
        std::uint8_t setting;
        const char* shown;
        const char* hidden;
        float height;
    } cases[] = {
        {GameKeyMap::kPadSingle, "img_02", "img_01", 900.0f},
        {GameKeyMap::kPadBoth, "img_01", "img_02", 1200.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        // The setting is changed before the layout is attached, since attaching is what picks the
        // picture and takes over its height: 900 for the single setting, 1200 for both.
        keys->setPadLayoutStyle(c.setting);
        guide.attachLayout(layout.get());
        EXPECT_TRUE(guide.findChild(c.shown)->isVisibleIgnoringParent());
        EXPECT_FALSE(guide.findChild(c.hidden)->isVisibleIgnoringParent());
        EXPECT_EQ(guide.findChild("comp_img")->getSize()[1], c.height) << "the scroll height";
        EXPECT_EQ(guide.findChild("comp_img")->getSize()[0], 600.0f);
        EXPECT_FALSE(guide.findChild("slv_nx")->isVisibleIgnoringParent());
        EXPECT_EQ(guide.findChild("bar_img3")->getSize()[0], 500.0f);
        EXPECT_EQ(guide.findChild("focus")->getSize()[1], 40.0f);
        EXPECT_TRUE(layout->isInputEnabled());

        guide.onButtonClicked(orlet::OlQID("sel_config"));
        EXPECT_FALSE(guide.closeRequest) << "only to_back closes";
        guide.onButtonClicked(orlet::OlQID("to_back"));
        EXPECT_TRUE(guide.closeRequest);
        // Ending the guide clears the close request and turns input off, so the next row starts
        // from a closed state and its first closeRequest check is not met by a leftover.
        guide.onTerm();
        EXPECT_FALSE(guide.closeRequest);
        EXPECT_FALSE(layout->isInputEnabled());
    }
    // The guide lets go of the layout before the key map it worked with is destroyed.
    guide.releaseLayout();
    GameKeyMap::destroy();
}

} // namespace
} // namespace dravel::test::menus::keyguide
