// The font manager's forwards to its creator: the configuration callback it
// hands over as a copy per load, and reload against load.
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>

#include "TempDir.h"
#include "orlet/OlQID.h"
#include "../../../tvngui/src/font/GuiFontManager.h"
#include "../../../tvngui/src/text/GuiFontConfig.h"

namespace font_manager_test {

using orlet::OlQID;
using tvn::gui::GuiFontManager;

constexpr const char* kSansPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct ConfigRoot {
    dravel::test::TempDir dir;

    ConfigRoot()
    {
        std::filesystem::create_directories(dir.path() / "font");
        std::filesystem::create_symlink(kSansPath, dir.path() / "font/sans.ttf");
    }
    std::string root() const { return dir.path().string(); }
    // A configuration naming one font file under each label.
    void writeConfig(const std::string& name, std::initializer_list<const char*> labels) const
    {
        std::string params;
        for (const char* label : labels) {
            params += std::string("<FontParam><Label>") + label + "</Label><File>sans.ttf</File></FontParam>";
        }
        dir.write("font/" + name, "<Config><FontParamList>" + params + "</FontParamList></Config>");
    }
};

// The callback may replace the manager's stored one while it runs: the
// creator calls its own copy, so the running callback stays alive (the
// sanitizer would report the captured text otherwise), and the next load
// uses the replacement.
TEST(FontManager, EachLoadHandsTheCreatorACopyOfTheCallback)
{
    ConfigRoot root;
    root.writeConfig("Font.cfg", {"main"});
    root.writeConfig("Font_fr.cfg", {"french"});
    GuiFontManager fonts(false, 1);
    fonts.initialize();
    int calls = 0;
    fonts.setFontConfigCallback([&fonts, &calls, kept = std::string(64, 'k')](const char* path) {
        ++calls;
        fonts.setFontConfigCallback(nullptr);
        return kept.size() == 64 && std::filesystem::exists(path);
    });

    fonts.loadFontConfig(root.root(), 3);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(fonts.getCreator()->hasFont(OlQID("french")));

    fonts.loadFontConfig(root.root(), 3);
    EXPECT_EQ(calls, 1) << "the replacement (none) chose the plain file";
    EXPECT_TRUE(fonts.getCreator()->hasFont(OlQID("main")));
    fonts.terminate();
}

// A plain load adds what the file names; a reload also drops the fonts it no
// longer names.
TEST(FontManager, ReloadDropsFontsNoLongerNamed)
{
    ConfigRoot root;
    root.writeConfig("Font.cfg", {"kept", "dropped"});
    GuiFontManager fonts(false, 1);
    fonts.initialize();
    fonts.loadFontConfig(root.root(), 0);
    ASSERT_TRUE(fonts.getCreator()->hasFont(OlQID("dropped")));

    root.writeConfig("Font.cfg", {"kept"});
    fonts.loadFontConfig(root.root(), 0);
    EXPECT_TRUE(fonts.getCreator()->hasFont(OlQID("dropped")));
    fonts.reloadFontConfig(root.root(), 0);
    EXPECT_FALSE(fonts.getCreator()->hasFont(OlQID("dropped")));
    EXPECT_TRUE(fonts.getCreator()->hasFont(OlQID("kept")));
    fonts.terminate();
}

} // namespace font_manager_test
