// Atlas descriptions: where the folder forms put the description and the
// image, what a description's numbers, names and count turn into, sharing a
// loaded atlas, the sprite lookup (localised name first), and the names that
// are refused.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "CapturingSink.h"
#include "Fixtures.h"
#include "TempDir.h"
#include "orlet/OlCrc32.h"
#include "../../../tvngui/src/file/GuiFileAccess.h"
#include "tvn/gui/GuiManager.h"
#include "tvn/gui/GuiSystem.h"
#include "../../../tvngui/src/texture/GuiTextureManager.h"
#include "../../../tvngui/src/gut/GutDocument.h"

namespace {

using dravel::test::CapturingSink;
using dravel::test::ScopedLogThreshold;
using dravel::test::TempDir;
using tvn::gui::GuiAtlasInfo;
using tvn::gui::GuiAtlasSprite;
using tvn::gui::GuiManager;
using tvn::gui::GuiTextureManager;

// The name goes in as it is, so it must not hold a quote or another character that XML wants
// escaped.
std::string spriteElement(const std::string& name, int x, int y, int width, int height)
{
    return "<SubTexture name=\"" + name + "\" x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
           "\" width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) + "\"/>";
}

// Adds the root element the loader asks for. Tests that need a wrong root or broken XML write
// their text straight to the temporary folder instead.
std::string atlasDescription(const std::string& body)
{
    return "<?xml version=\"1.0\"?><TextureAtlas>" + body + "</TextureAtlas>";
}

// Sprites are looked up by the checksum of their name, taken over its bytes without the
// terminating zero.
std::uint32_t nameCrc(const std::string& text)
{
    return orlet::calcCrc32(text.data(), static_cast<std::int32_t>(text.size()));
}

// A manager whose root lies three folders down a fresh temporary folder, so
// that even the deepest "../" form stays inside it.
class GuiAtlas : public ::testing::Test {
protected:
    // The root must be set before a test loads anything, because the description paths are built
    // from it. A test may set another root later, as the one with the checked-in fixture does.
    GuiAtlas() : root_(temp_.file("w/x/root")), log_(orlet::OlLogLevel::Debug)
    {
        std::filesystem::create_directories(root_);
        manager_.setRootPath(root_, "");
    }

    GuiTextureManager& textures() { return *manager_.getTextureManager(); }
    // Writes a description below the root.
    void writeAtlas(const std::string& relative, const std::string& body) const
    {
        // The path starts at the root, not at "textures/". A description loaded without a folder
        // therefore belongs in "atlas/", and one loaded with the folder "f/" in
        // "textures/atlas/f/".
        temp_.write("w/x/root/" + relative, atlasDescription(body));
    }

    // The order of these members matters. The root path is made from the temporary folder, so that
    // comes first, and being destroyed last it outlives the manager that reads from it.
    TempDir temp_;
    std::string root_;
    ScopedLogThreshold log_;
    CapturingSink sink_;
    // Declared after the log threshold and the sink, so both are in place while the manager is
    // built and until it is gone.
    GuiManager manager_;
};

TEST_F(GuiAtlas, FolderFormsAndHalfSize)
{
    struct Form {
        const char* folder;
        const char* description;
        const char* image;
        const char* descriptionAt; // relative to the temporary folder
        const char* imagePath;     // relative to the root's "textures/"
        bool checkLine;
    };
    // Without a folder the description is read from the root's "atlas/", and with a plain one from
    // below "textures/atlas/". Each leading "../" then climbs: one leads to "textures/", two to
    // the root, three to the folder two above the root. In that last form the two paths part: the
    // description is in "w/g", while the image path, followed from "textures/", leads to "w/x/g".
    const Form forms[] = {
        {nullptr, "d0.xml", "i0.png", "w/x/root/atlas/d0.xml", "../atlas/i0.png", false},
        {"f/", "d1.xml", "i1.png", "w/x/root/textures/atlas/f/d1.xml", "atlas/f/i1.png", false},
        {"../g/", "d2.xml", "i2.png", "w/x/root/textures/g/d2.xml", "g/i2.png", true},
        {"../../g/", "d3.xml", "i3.png", "w/x/root/g/d3.xml", "../g/i3.png", true},
        {"../../../g/", "d4.xml", "i4.png", "w/g/d4.xml", "../../g/i4.png", true},
    };
    for (const Form& form : forms) {
        SCOPED_TRACE(form.descriptionAt);
        // Each form has a sprite name of its own, such as "s_d0.xml.png". The atlases stay loaded
        // together and the lookup goes through them, so a shared name could be answered by the
        // atlas of an earlier form.
        const std::string sprite = std::string("s_") + form.description + ".png";
        temp_.write(form.descriptionAt, atlasDescription(spriteElement(sprite, 1, 2, 3, 4)));
        const GuiAtlasInfo* atlas = textures().loadAtlasInfo(form.folder, form.description, form.image, false);
        ASSERT_NE(atlas, nullptr);
        EXPECT_EQ(atlas->getImagePath(), form.imagePath);
        // Compared with the flag rather than just expected, so the two forms without "../" must
        // not log the line. The path logged is the resolved one, with no "../" left in it.
        EXPECT_EQ(sink_.contains("tvngui check path : " + temp_.file(form.descriptionAt)), form.checkLine);
        std::string imagePath;
        EXPECT_NE(textures().findTexture(&imagePath, sprite.c_str()), nullptr);
        EXPECT_EQ(imagePath, form.imagePath);
        EXPECT_TRUE(sink_.contains("tvngui loadAtlasInfo : " + std::string(form.description) + " count 1"));
    }

    // Half size halves every number by an arithmetic shift.
    textures().setHalfSize(true);
    writeAtlas("atlas/half.xml", spriteElement("h.png", 101, -3, 51, 7));
    const GuiAtlasInfo* half = textures().loadAtlasInfo(nullptr, "half.xml", "h.png", false);
    ASSERT_NE(half, nullptr);
    ASSERT_EQ(half->getSprites().size(), 1u);
    const GuiAtlasSprite& s = half->getSprites()[0];
    EXPECT_EQ(s.x, 50);
    // The number that tells a shift from a division: -3 shifted right by one is -2, while -3 / 2
    // would be -1. The others round down either way, 101 to 50, 51 to 25 and 7 to 3.
    EXPECT_EQ(s.y, -2);
    EXPECT_EQ(s.width, 25);
    EXPECT_EQ(s.height, 3);
}

// The checked-in root holds one atlas per folder form with its image where
// the table puts it.
TEST_F(GuiAtlas, FixtureRootHoldsEveryFormsImage)
{
    // The fixture's root has folders of its own above it, which the form with three "../" needs.
    const std::string root = dravel::test::fixturePath("gui/textures/root/base/game/root");
    // Replaces the root in the temporary folder that the fixture's constructor set.
    manager_.setRootPath(root, "");
    struct Form {
        const char* folder;
        const char* stem;
    };
    const Form forms[] = {
        {nullptr, "plain"}, {"sub/", "sub"}, {"../shared/", "up1"}, {"../../common/", "up2"}, {"../../../far/", "up3"}};
    for (const Form& form : forms) {
        SCOPED_TRACE(form.stem);
        const std::string stem = form.stem;
        const GuiAtlasInfo* atlas =
            textures().loadAtlasInfo(form.folder, (stem + ".xml").c_str(), (stem + ".png").c_str(), false);
        ASSERT_NE(atlas, nullptr);
        // The image path is relative to "textures/", so the "../" at its front has to lead to a
        // real file from there. The name alone is compared in the test above; here the file must
        // exist.
        EXPECT_TRUE(tvn::gui::GuiFileAccess::exists((root + "/textures/" + atlas->getImagePath()).c_str()));
        // The stem is part of the sprite name, so the answer can only come from the atlas just
        // loaded.
        const GuiAtlasSprite* right = textures().findTexture(nullptr, (stem + "_right.png").c_str());
        ASSERT_NE(right, nullptr);
        EXPECT_EQ(right->x, 8);
        EXPECT_EQ(right->width, 8);
    }
}

TEST_F(GuiAtlas, InfoCountLimitsButNeverSizesTheSprites)
{
    struct Case {
        const char* info;
        int elements;
        std::int32_t count;
        std::size_t stored;
    };
    // The count is kept as declared, and the sprites stored are the smaller of it and the elements
    // present, with a negative count storing none. With no Info element the elements are counted,
    // but an Info without a count means 0. A number too big for 32 bits becomes 2147483647, and
    // such a count must not be used to reserve memory.
    const Case cases[] = {
        {"<Info count=\"3\"/>", 5, 3, 3},
        {"<Info count=\"5\"/>", 3, 5, 3},
        {"", 4, 4, 4},
        {"<Info count=\"2147483647\"/>", 3, 2147483647, 3},
        {"<Info count=\"99999999999\"/>", 2, 2147483647, 2},
        {"<Info count=\"-2\"/>", 2, -2, 0},
        {"<Info/>", 2, 0, 0},
    };
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.info);
        std::string body = c.info;
        for (int i = 0; i < c.elements; ++i) {
            body += spriteElement("s" + std::to_string(i) + ".png", i, 0, 1, 1);
        }
        // A loaded atlas is known by its file name, so a repeated name would return the atlas of
        // the row before instead of reading the new file.
        const std::string name = "count" + std::to_string(row++) + ".xml";
        writeAtlas("atlas/" + name, body);
        const GuiAtlasInfo* atlas = textures().loadAtlasInfo(nullptr, name.c_str(), "i.png", false);
        ASSERT_NE(atlas, nullptr);
        EXPECT_EQ(atlas->getCount(), c.count);
        ASSERT_EQ(atlas->getSprites().size(), c.stored);
        for (int i = 0; i < c.elements; ++i) {
            const GuiAtlasSprite* sprite = atlas->findSprite(nameCrc("s" + std::to_string(i) + ".png"));
            // The elements are taken in document order, so with a count of 3 the sprites s0 to s2
            // are found and s3 and s4 are not.
            EXPECT_EQ(sprite != nullptr, static_cast<std::size_t>(i) < c.stored) << i;
        }
        // Entries promised but not held match no lookup, not even the empty name.
        EXPECT_EQ(atlas->findSprite(0), nullptr);
    }
    // The same for the lookup by name, which goes through the atlases of every row above.
    EXPECT_EQ(textures().findTexture(nullptr, ""), nullptr);
}

TEST_F(GuiAtlas, NamesAndNumbers)
{
    // Longer than the 511 bytes a name may have.
    const std::string longName(600, 'n');
    writeAtlas("atlas/names.xml", spriteElement("a.png", 1, 0, 0, 0) + spriteElement("./b.png", 2, 0, 0, 0) +
                                      spriteElement("/c.png", 3, 0, 0, 0) + spriteElement(longName, 4, 0, 0, 0) +
                                      "<SubTexture name=\"n.png\" x=\"12abc\" y=\"-7\" width=\"abc\" height=\"70000\"/>"
                                      "<SubTexture name=\"m.png\" x=\"+5\"/><SubTexture x=\"6\"/>");
    // There is no Info element, so the count is the number of SubTexture elements, seven, of which
    // five can be stored.
    const GuiAtlasInfo* atlas = textures().loadAtlasInfo(nullptr, "names.xml", "i.png", false);
    ASSERT_NE(atlas, nullptr);
    // The over-long name and the nameless element are skipped but counted.
    EXPECT_EQ(atlas->getCount(), 7);
    EXPECT_EQ(atlas->getSprites().size(), 5u);
    // A leading "./" or "/" is cut before the checksum is taken, so the plain name finds the
    // sprite.
    for (const char* plain : {"a.png", "b.png", "c.png"}) {
        EXPECT_NE(atlas->findSprite(nameCrc(plain)), nullptr) << plain;
    }
    EXPECT_EQ(atlas->findSprite(nameCrc("./b.png")), nullptr);
    // Had the long name been cut to fit instead of skipped, it would be found under its first 511
    // characters.
    EXPECT_EQ(atlas->findSprite(nameCrc(longName.substr(0, 511))), nullptr);

    const GuiAtlasSprite* n = atlas->findSprite(nameCrc("n.png"));
    ASSERT_NE(n, nullptr);
    // Reading stops at the first character that is not part of a number, so "12abc" gives 12 and
    // "abc" gives 0.
    EXPECT_EQ(n->x, 12);
    EXPECT_EQ(n->y, -7);
    EXPECT_EQ(n->width, 0);
    // The value is cut to 16 bits: 70000 - 65536 = 4464.
    EXPECT_EQ(n->height, static_cast<std::int16_t>(70000 - 65536));
    const GuiAtlasSprite* m = atlas->findSprite(nameCrc("m.png"));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->x, 5);
    // An attribute that is not there reads as 0.
    EXPECT_EQ(m->y, 0);
    EXPECT_EQ(m->height, 0);
}

TEST_F(GuiAtlas, LoadedAtlasIsSharedAndTakesTheLatestResidentFlag)
{
    writeAtlas("textures/atlas/f/d.xml", spriteElement("a.png", 0, 0, 1, 1));
    writeAtlas("textures/atlas/f/e.xml", spriteElement("b.png", 0, 0, 1, 1));
    // The "other" element stands between the two files to show that it is passed over without
    // ending the list: two atlases are expected, not one or three.
    const std::string menu = temp_.write("menu.xml",
                                         "<atlas path=\"f/\"><file layout=\"d.xml\" image=\"i.png\"/>"
                                         "<other layout=\"x.xml\"/><file layout=\"e.xml\" image=\"j.png\"/></atlas>");
    tvn::gui::GutDocument document;
    ASSERT_EQ(document.load(menu.c_str(), true), tvn::gui::GutDocument::kSuccess);
    const tvn::gui::GutElement* list = document.getFirstEntry();
    ASSERT_NE(list, nullptr);

    // The third argument is the resident flag, which is given to each atlas of the list.
    textures().loadAtlasList(*list, "f/", true, false);
    ASSERT_EQ(textures().getAtlasCount(), 2u);
    const GuiAtlasInfo* d = textures().findAtlas("d.xml");
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->isResident());
    EXPECT_TRUE(textures().findAtlas("e.xml")->isResident());

    // A second declaration neither rereads the file nor makes a new atlas.
    std::filesystem::remove(temp_.file("w/x/root/textures/atlas/f/d.xml"));
    textures().loadAtlasList(*list, "f/", false, false);
    EXPECT_EQ(textures().getAtlasCount(), 2u);
    EXPECT_EQ(textures().findAtlas("d.xml"), d);
    // Seen through the pointer taken before the second call: the flag of the existing atlas is
    // changed in place.
    EXPECT_FALSE(d->isResident());
    // Known by the file name alone, whatever the folders.
    EXPECT_EQ(textures().loadAtlasInfo(nullptr, "other/d.xml", "z.png", false), d);
}

TEST_F(GuiAtlas, FindTexturePrefersTheLocalisedNameInAnyAtlas)
{
    // Each sprite has an x of its own, which serves below to tell which one was found.
    writeAtlas("atlas/a.xml", spriteElement("btn.png", 1, 0, 0, 0) + spriteElement("plain", 3, 0, 0, 0));
    writeAtlas("atlas/b.xml", spriteElement("btn_en.png", 2, 0, 0, 0) + spriteElement("solo_en", 4, 0, 0, 0));
    ASSERT_NE(textures().loadAtlasInfo(nullptr, "a.xml", "a.png", false), nullptr);
    ASSERT_NE(textures().loadAtlasInfo(nullptr, "b.xml", "b.png", false), nullptr);

    struct Lookup {
        std::int32_t language;
        const char* name;
        int x; // -1: not found
        const char* imagePath;
    };
    // The language code goes before the '.': with language 2 "btn.png" is first sought as
    // "btn_en.png" in every atlas, and only then under its plain name. That is why the second
    // atlas wins over the first. Language 3 has no sprite of its own and falls back to the plain
    // name. "solo_en" exists, but is not found as "solo", because a name without a '.' gets no
    // code.
    const Lookup lookups[] = {
        {2, "btn.png", 2, "../atlas/b.png"},    // the localised name wins over an earlier atlas
        {2, "btn_jp.png", 2, "../atlas/b.png"}, // the default code is cut first
        {0, "btn.png", 1, "../atlas/a.png"},
        {2, "plain", 3, "../atlas/a.png"},
        {2, "solo", -1, ""}, // no '.': the plain name only
        {3, "btn.png", 1, "../atlas/a.png"},
    };
    for (const Lookup& l : lookups) {
        SCOPED_TRACE(std::string(l.name) + " language " + std::to_string(l.language));
        // Set after the atlases were loaded, so the language has to be read at each lookup.
        manager_.setLanguageIndex(l.language);
        std::string imagePath;
        const GuiAtlasSprite* sprite = textures().findTexture(&imagePath, l.name);
        if (l.x < 0) {
            EXPECT_EQ(sprite, nullptr);
            continue;
        }
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->x, l.x);
        EXPECT_EQ(imagePath, l.imagePath);
        // The image path is optional; without it the same sprite must come back.
        EXPECT_EQ(textures().findTexture(nullptr, l.name), sprite);
    }
    EXPECT_EQ(textures().findTexture(nullptr, nullptr), nullptr);
}

TEST_F(GuiAtlas, UnloadTakesOnlyAKnownName)
{
    writeAtlas("atlas/d.xml", spriteElement("a.png", 0, 0, 1, 1));
    ASSERT_NE(textures().loadAtlasInfo(nullptr, "d.xml", "i.png", false), nullptr);
    textures().unloadAtlasInfo("nope.xml");
    textures().unloadAtlasInfo(nullptr);
    // Unlike loadAtlasInfo, which cuts the folder from a description's name, unloading compares
    // the name as given, so this one is unknown.
    textures().unloadAtlasInfo("atlas/d.xml");
    EXPECT_EQ(textures().getAtlasCount(), 1u);
    // A name that is not known must not log an unload either.
    EXPECT_FALSE(sink_.contains("tvngui unloadAtlasInfo"));

    textures().unloadAtlasInfo("d.xml");
    EXPECT_EQ(textures().getAtlasCount(), 0u);
    EXPECT_TRUE(sink_.contains("tvngui unloadAtlasInfo : d.xml"));
    // The sprites go with their atlas, so the lookup no longer finds them.
    EXPECT_EQ(textures().findTexture(nullptr, "a.png"), nullptr);
}

TEST_F(GuiAtlas, MissingOrRootlessDescriptionIsAFailedLoad)
{
    // A description with the right root and no sprites is still a loaded atlas; it is the one
    // counted at the end.
    writeAtlas("atlas/empty.xml", "");
    temp_.write("w/x/root/atlas/other.xml", "<Other><SubTexture name=\"a.png\"/></Other>");
    // Cut off inside a tag, so the file exists but does not parse.
    temp_.write("w/x/root/atlas/broken.xml", "<TextureAtlas><SubTexture name=\"a.png\"");
    EXPECT_NE(textures().loadAtlasInfo(nullptr, "empty.xml", "i.png", false), nullptr);
    for (const char* name : {"none.xml", "other.xml", "broken.xml"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(textures().loadAtlasInfo(nullptr, name, "i.png", false), nullptr);
        // The line names the full path that was tried, which for a load without a folder is below
        // the root's "atlas/".
        EXPECT_TRUE(sink_.contains("tvngui loadAtlasInfo error : " + root_ + "/atlas/" + name));
    }
    // The three failed loads leave no entry behind.
    EXPECT_EQ(textures().getAtlasCount(), 1u);
}

TEST_F(GuiAtlas, RefusedNamesAreFailedLoads)
{
    // Every description the refused names would reach exists, so only the
    // refusal can fail the load.
    writeAtlas("atlas/d.xml", spriteElement("a.png", 0, 0, 1, 1));
    // Where "../up.xml" leads from the root's "atlas/".
    writeAtlas("up.xml", spriteElement("a.png", 0, 0, 1, 1));
    // Where the folder "a/../../" leads from "textures/atlas/".
    writeAtlas("textures/d.xml", spriteElement("a.png", 0, 0, 1, 1));
    temp_.write("w/d.xml", atlasDescription(spriteElement("a.png", 0, 0, 1, 1)));
    const std::string longName(600, 'd');
    // 504 bytes, so short enough by itself. The "/atlas/" in front makes it 511, and the root
    // takes it over the limit.
    const std::string nearlyLong = std::string(500, 'd') + ".xml";
    struct Refusal {
        const char* folder;
        // A string, because the long names are built at run time. The folder and the image stay
        // pointers so that null can be one of the cases.
        std::string description;
        const char* image;
    };
    // A "../" may stand only at the front of the folder, at most three times, and not in the
    // description or the image at all. A backslash does not get round this. Absolute paths, an
    // empty description and an empty or null image are refused too.
    const std::vector<Refusal> refusals = {
        {nullptr, "/abs.xml", "i.png"},
        {nullptr, "../up.xml", "i.png"},
        {nullptr, "d.xml", "../i.png"},
        {nullptr, "d.xml", "/i.png"},
        {nullptr, "d.xml", ""},
        {nullptr, "d.xml", nullptr},
        {nullptr, "", "i.png"},
        {"a/../../", "d.xml", "i.png"},
        {"../../../../", "d.xml", "i.png"},
        {"../g/../../", "d.xml", "i.png"},
        {"/abs/", "d.xml", "i.png"},
        {"..\\", "d.xml", "i.png"},
        {nullptr, longName, "i.png"},
        {nullptr, nearlyLong, "i.png"}, // the whole path exceeds 511 bytes
    };
    for (const Refusal& r : refusals) {
        // Null pointers are replaced before they reach the string, and the long names are cut to
        // 20 characters to keep a failure readable.
        SCOPED_TRACE(std::string(r.folder != nullptr ? r.folder : "(none)") + " " + r.description.substr(0, 20) + " " +
                     (r.image != nullptr ? r.image : "(null)"));
        // Otherwise the error line of an earlier row would satisfy the check for this one.
        sink_.clear();
        EXPECT_EQ(textures().loadAtlasInfo(r.folder, r.description.c_str(), r.image, false), nullptr);
        EXPECT_TRUE(sink_.contains("tvngui loadAtlasInfo error : "));
        EXPECT_EQ(textures().getAtlasCount(), 0u);
    }

    // A root too short to lose two pieces cannot take the deepest form.
    GuiManager shallow;
    // The form with three "../" drops the last two pieces of the root: "w/x/root" leaves "w", but
    // "root" has only one piece to give.
    shallow.setRootPath("root", "");
    sink_.clear();
    EXPECT_EQ(shallow.getTextureManager()->loadAtlasInfo("../../../g/", "d.xml", "i.png", false), nullptr);
    EXPECT_TRUE(sink_.contains("tvngui loadAtlasInfo error : "));
}

// The loaders hand their work to the GUI system's task queue, so this case
// runs with a system of its own.
struct ScopedAtlasGuiSystem {
    // The system is a single shared instance, made by this first call and destroyed at the end of
    // the scope, so nothing of it is left for the next test.
    ScopedAtlasGuiSystem() { tvn::gui::GuiSystem::getInstance(0); }
    ~ScopedAtlasGuiSystem() { tvn::gui::GuiSystem::destroyInstance(); }
    // A copy would destroy the shared instance a second time.
    ScopedAtlasGuiSystem(const ScopedAtlasGuiSystem&) = delete;
    ScopedAtlasGuiSystem& operator=(const ScopedAtlasGuiSystem&) = delete;
};

TEST_F(GuiAtlas, LoadImageRequestsTheImageUnlocalisedAndLogsItMissing)
{
    // Declared before the local manager, so that it is there when the manager is made and is
    // destroyed after it. The fixture's own manager was built before this system existed and is
    // not used here.
    const ScopedAtlasGuiSystem system;
    GuiManager manager;
    manager.setRootPath(root_, "");
    manager.setLanguageIndex(2);
    GuiTextureManager& textures = *manager.getTextureManager();
    // Only the localised form exists: a localised request would find it.
    temp_.write("w/x/root/textures/atlas/sub/x/i_en.png", "not an image");
    // Two descriptions that name the same image, to show below that they share one texture.
    writeAtlas("textures/atlas/sub/d1.xml", spriteElement("a.png", 0, 0, 1, 1));
    writeAtlas("textures/atlas/sub/d2.xml", spriteElement("b.png", 0, 0, 1, 1));
    ASSERT_NE(textures.loadAtlasInfo("sub/", "d1.xml", "x\\i.png", true), nullptr);
    ASSERT_NE(textures.loadAtlasInfo("sub/", "d2.xml", "x\\i.png", true), nullptr);
    // The image is loaded through the task queue, so without waiting the log line might not be
    // there yet.
    textures.waitForLoaders();

    // The backslash of "x\i.png" has become a slash, and no "_en" was added although the language
    // is 2.
    const std::string requested = root_ + "/textures/atlas/sub/x/i.png";
    EXPECT_EQ(textures.getTextureCount(), 1u);
    const auto texture = textures.findCached(requested);
    // A texture whose file cannot be opened still stays in the cache under the path that was
    // requested.
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getName(), requested);
    EXPECT_TRUE(sink_.contains("can not open texture file: <" + requested + ">"));
    EXPECT_FALSE(sink_.contains("texture is load failed"));
}

} // namespace
