// The gallery's music page over the "music" fixture and tables sealed into
// a fresh data folder: which rows are heard and in which order, the times
// and percents it shows, the volume buttons, the first move to the effects,
// and the track player's seek and repeat. Sounds go to a recording library whose tracks last as long
// as the test says and end when it says.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "../../../../tvngui/src/node/TextNode.h"
#include "../../../fw/db/EpkTestSupport.h"
#include "../../../tvngui/manager/GuiManagerTestSeam.h"
#include "FileBytes.h"
#include "Fixtures.h"
#include "RecordingMenuSounds.h"
#include "TempDir.h"
#include "dravel/fw/util/EnginePaths.h"
#include "game/app/gamedata/ResidentEpk.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/menu/MenuGalleryMusic.h"
#include "tvn/gui/GuiMenu.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/IGuiListComponent.h"
#include "tvn/gui/IGuiListItemComponent.h"
#include "tvn/gui/IGuiTextNode.h"

namespace dravel::test::menus::musicgallery {
namespace {

namespace menu = mirel::app::menu;
namespace gamedata = mirel::app::gamedata;
namespace entries = mirel::app::menu::musicgallery;
using tvn::gui::GuiNode;
using Lines = std::vector<std::string>;

// The four sound tables and the constants sealed into one data folder and
// loaded into one resident set for the test.
class SoundTables {
public:
    // The previous data directory is read in the initializer list, before the body changes it, so
    // the destructor can put it back. The rows carry no column header, and each line ends with a
    // newline. An empty string still gives a valid table holding the header alone.
    SoundTables(const std::string& bgmRows, const std::string& seRows, const std::string& constants)
        : previousDirectory_(fw::util::EnginePaths::dataDirectory())
    {
        // The flag tables are derived from the data rows, so each sound has a flag row whose label
        // is its finename. That label is how a row finds its flag, and the flag's id picks the bit
        // in the progress words.
        const struct {
            const char* name;
            std::string lines;
        } tables[] = {
            {"bgm_data", "id=qid::label=str::flag_index=i::sort=i::finename=str::title=lstr::\n" + bgmRows},
            {"bgm_flag", "id=qid::label=str::sub_open_bgm=str::\n" + flagRows(bgmRows)},
            {"se_data", "id=qid::label=str::flag_index=i::sort=i::finename=str::title=str::\n" + seRows},
            {"se_flag", "id=qid::label=str::\n" + flagRows(seRows)},
            {"uiconst", "id=qid::label=str::int_value=i::float_value=f::string_value=str::\n" + constants},
        };
        for (const auto& table : tables) {
            const std::string file = std::string(table.name) + ".epk";
            dir_.write("data/root/data/epk/" + file, sealEpk(file, epkText(table.lines)));
        }
        // The directory must point at the fresh folder, and the sealed files must be in it, before
        // the loads below run.
        fw::util::EnginePaths::setDataDirectory(dir_.path().generic_string());
        gamedata::ResidentEpkPacks& packs = resident_.packs();
        resident_.loadEpk("bgm_data", packs.bgmData, {});
        resident_.loadEpk("bgm_flag", packs.bgmFlag, {});
        resident_.loadEpk("se_data", packs.seData, {});
        resident_.loadEpk("se_flag", packs.seFlag, {});
        resident_.loadEpk("uiconst", packs.uiconst, {});
        // Only a pointer is registered, so this object has to outlive every use of the tables.
        // Keep it in the test body for as long as the page reads them.
        gamedata::ResidentEpk::setInstance(&resident_);
    }
    ~SoundTables()
    {
        // The instance is cleared first, while resident_ still exists, so the global never points
        // at a destroyed set. Two SoundTables must not overlap: the end of the older one would
        // clear the pointer set by the newer one.
        gamedata::ResidentEpk::setInstance(nullptr);
        // An empty name means no directory was set before, which is restored by clearing rather
        // than by setting an empty path.
        if (previousDirectory_.empty()) {
            fw::util::EnginePaths::clearDataDirectory();
        } else {
            fw::util::EnginePaths::setDataDirectory(previousDirectory_);
        }
    }
    // A copy would restore the directory and clear the instance a second time when it ends.
    SoundTables(const SoundTables&) = delete;
    SoundTables& operator=(const SoundTables&) = delete;

private:
    // A flag row "id::finename::" for each data row "id::label::flag::sort::finename::title::".
    static std::string flagRows(const std::string& rows)
    {
        // For example, "2::b2::0::1::bgm02::Second::" splits into 2, b2, 0, 1, bgm02, Second and
        // an empty cell, and gives "2::bgm02::". Each line needs at least five cells, because
        // cells[4] is read unchecked.
        std::string out;
        std::size_t start = 0;
        while (start < rows.size()) {
            // On a last line without a newline, end is npos; substr then cuts the huge length down
            // to the rest of the text, and the step to the next line ends the loop.
            const std::size_t end = rows.find('\n', start);
            const std::string line = rows.substr(start, end - start);
            std::vector<std::string> cells;
            // The bound includes line.size(), so a trailing "::" yields one last empty cell. After
            // the final cell, at is set past that bound to leave the loop.
            for (std::size_t at = 0; at <= line.size();) {
                const std::size_t next = line.find("::", at);
                cells.push_back(line.substr(at, next == std::string::npos ? std::string::npos : next - at));
                at = next == std::string::npos ? line.size() + 1 : next + 2;
            }
            out += cells[0] + "::" + cells[4] + "::\n";
            start = end == std::string::npos ? rows.size() : end + 1;
        }
        return out;
    }

    // Members are destroyed in reverse order, so the resident set goes before the folder it was
    // loaded from.
    TempDir dir_;
    std::string previousDirectory_;
    gamedata::ResidentEpk resident_;
};

class MusicGallery : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The progress words start cleared; a test sets the bits it needs after this and before
        // open().
        common_.reset();
        gamedata::cmn::GameDataRoot::setInstance(&common_);
        menu::MenuApi::initialize();
        manager_ = makeInitializedManager();
        manager_->setRootPath("/gui", "");
        // Playing entry bgm01 normally creates bgm01g.fcd, while a seek made during a pause
        // creates bgm01.fcd. Both have the same length, so the total and the distance to the end
        // agree whichever is loaded.
        sounds_.library().lengths = {{"bgm01g.fcd", 10.0f}, {"bgm02g.fcd", 20.0f}, {"bgm01.fcd", 10.0f}};
    }
    void TearDown() override
    {
        // The page was given a raw pointer to the layout, so it lets go before layout_ is dropped,
        // and the layout goes before its manager. A SoundTables local to the test body is already
        // gone by now, so no tables are registered while the page terminates.
        page_.onTerm();
        page_.releaseLayout();
        layout_ = MenuRef();
        manager_.reset();
        menu::MenuApi::initialize();
        gamedata::cmn::GameDataRoot::setInstance(nullptr);
    }
    // Needs a live SoundTables. Loading goes on in a worker, so the page is polled until
    // finishWorker() reports something other than 0, and only then is the layout attached. A
    // failed assertion leaves only this method, not the calling test.
    void open()
    {
        const Bytes bytes = readBytes(fixturePath("gui/gallery/music.gut"));
        layout_ = makeMenuWithLayerText(*manager_, files_.access, "music", std::string(bytes.begin(), bytes.end()));
        page_.storeLayout(layout_.get());
        page_.onLoaded();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (page_.finishWorker() == 0) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the worker did not end";
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        page_.attachLayout(layout_.get());
        // Reading the lines also empties the record, so tests see only the calls made after
        // opening.
        sounds_.lines();
    }
    // Gives null when the list or the entry is missing.
    GuiNode* item(const char* list, std::int32_t index)
    {
        tvn::gui::IGuiListComponent* found = menu::MenuApi::findListNode(page_.findChild("menu_root"), list);
        tvn::gui::IGuiListItemComponent* face = found != nullptr ? found->getItem(index) : nullptr;
        return face != nullptr ? face->getNode() : nullptr;
    }
    std::string text(const char* parent, const char* name)
    {
        // A missing node reads as "?", which fails the comparison with a readable value instead of
        // crashing.
        tvn::gui::IGuiTextNode* node = menu::MenuApi::findTextNode(page_.findChild(parent), name);
        return node != nullptr ? node->getText() : "?";
    }
    // The track the player holds.
    menusound::RecordingLibrary::Sound* track()
    {
        // The cast holds because sounds_ makes the recording library the source of the tracks. A
        // seek or a change of entry creates a new sound, so call this again rather than keep the
        // pointer.
        return static_cast<menusound::RecordingLibrary::Sound*>(menu::MenuSoundPlayer::instance().galleryTrack().get());
    }
    // Frames matter here more than seconds: the player moves through its steps during updates, so
    // the counts in the tests leave room for a stop, a create and a play to follow one another.
    void run(int frames)
    {
        for (int i = 0; i < frames; ++i) {
            page_.update(1.0f / 30.0f);
        }
    }
    // The calls since the last look, "create", "play", "stop" and "suspend"
    // lines only.
    Lines trackCalls()
    {
        Lines kept;
        for (const std::string& line : sounds_.lines()) {
            // The filter is the file name, so "resume" lines pass as well and volume or menu sound
            // lines do not. Lines filtered out are used up too and cannot be read later.
            if (line.find("bgm") != std::string::npos) {
                kept.push_back(line);
            }
        }
        return kept;
    }

    gamedata::cmn::GameDataRoot common_;
    menusound::ScopedRecordingSounds sounds_;
    ScopedNodeFactory factory_;
    ScopedMemoryFiles files_;
    ManagerPtr manager_;
    MenuRef layout_;
    menu::MenuGalleryMusic page_;
};

class MusicPlayer : public MusicGallery {};

TEST_F(MusicGallery, EntriesBySortThenId)
{
    // Music 59 is the last bit of the first word, 60 bit 60 of the second
    // and 64 bit 0 of it.
    const std::array<std::uint64_t, 2> musicopen = {std::uint64_t{1} << 59,
                                                    (std::uint64_t{1} << 60) | std::uint64_t{1}};
    const struct {
        std::int32_t flag;
        bool heard;
    } music[] = {{59, true}, {60, true}, {64, true}, {0, false}, {124, true}, {130, false}, {-1, false}};
    // Flag 124 is 60 + 64 and is heard through the same bit 60 of the second word as music 60.
    // Flag 0 stays unheard although bit 0 of the second word is set, 130 exceeds the 128 passed
    // in, and -1 must not index anything.
    for (const auto& c : music) {
        EXPECT_EQ(entries::isMusicHeard(c.flag, 128, musicopen), c.heard) << "music " << c.flag;
    }
    // Effects use 32 bits of each word: 34 is word 1, bit 2 (32 + 2), and 1023 is word 31, bit 31
    // (31 x 32 + 31).
    std::array<std::uint64_t, 32> seopen{};
    seopen[1] = 0b100;     // effect 34
    seopen[31] = 1u << 31; // effect 1023
    const struct {
        std::int32_t flag;
        std::size_t rows;
        bool heard;
    } effects[] = {{34, 40, true},     {34, 33, false},     {2, 40, false},
                   {1023, 2000, true}, {1024, 2000, false}, {2048, 4000, false}};
    // Both limits are covered: 34 is refused when there are only 33 rows, and 1024 would need a
    // word 32, past the end of the array, however many rows exist.
    for (const auto& c : effects) {
        EXPECT_EQ(entries::isSeHeard(c.flag, c.rows, seopen), c.heard) << "effect " << c.flag;
    }

    const std::vector<entries::SoundRow> rows = {{64, 5, "bgm64", "c"},
                                                 {60, 5, "bgm60", "b"},
                                                 {7, 9, "bgm07", "late"},
                                                 {59, 5, "bgm59", "a"},
                                                 {3, 1, "bgm03", "locked"}};
    // Each row's own id serves as its flag here, so the expected order can be read straight from
    // the rows.
    const entries::FlagLookup flagOf = [&rows](const std::string& label) -> std::optional<std::int32_t> {
        for (const entries::SoundRow& row : rows) {
            if (row.finename == label) {
                return row.id;
            }
        }
        return std::nullopt;
    };
    const auto heard = [&musicopen](std::int32_t flag) {
        return flag != 3 && entries::isMusicHeard(flag, 128, musicopen);
    };
    std::string order;
    for (const entries::Entry& entry : entries::buildEntries(rows, flagOf, heard, false)) {
        order += entry.row.title + " ";
    }
    EXPECT_EQ(order, "a b c ") << "equal sorts by numeric id; 7 and 3 unheard";
    order.clear();
    // With the last argument true the unheard rows are listed too, still by sort: 1, then the
    // three fives by id, then 9.
    for (const entries::Entry& entry : entries::buildEntries(rows, flagOf, heard, true)) {
        order += entry.row.title + " ";
    }
    EXPECT_EQ(order, "locked a b c late ");

    // Times are cut down to whole seconds, so 59.999 does not round up to a minute, and a negative
    // time shows as zero.
    EXPECT_EQ(entries::formatTime(125.9f) + " " + entries::formatTime(59.999f) + " " + entries::formatTime(-3.0f),
              "02:05 00:59 00:00");
    // The digits are read as decimal despite the leading zero; octal would give 10. A name without
    // digits gives 0.
    EXPECT_EQ(entries::effectNumber("se012"), 12);
    EXPECT_EQ(entries::effectNumber("se"), 0);
}

// The rows stand in the reverse of their expected order and share sort 1, so only the id can put
// First ahead. Their flags are 1 and 2, which is why the tests open them with 0b110.
constexpr const char* kTwoTracks = "2::b2::0::1::bgm02::Second::\n1::b1::0::1::bgm01::First::\n";

TEST_F(MusicGallery, VolumePlusShows96)
{
    const SoundTables tables("", "", "1::cnf_nml_soundbgm::0::0.95::::\n2::cnf_nml_soundse::0::0.5::::\n");
    open();
    EXPECT_FLOAT_EQ(page_.bgmVolume(), 0.95f);
    EXPECT_EQ(text("bgm_vol", "txt_bgm"), "95");
    EXPECT_EQ(text("se_vol", "txt_se"), "50");
    EXPECT_EQ(text("bgm", "txt_music_title"), "m_musc_bgm") << "the key without a UISTRING row";
    page_.onButtonSignal(orlet::OlQID("sel_bgm_plus"));
    EXPECT_NEAR(page_.bgmVolume(), 0.96f, 1e-6f);
    // One press adds 0.01. A float sum a hair under 0.96, cut to a whole percent, would read 95,
    // so the shown text is checked apart from the rate.
    EXPECT_EQ(text("bgm_vol", "txt_bgm"), "96");
    Lines volumes;
    for (const std::string& line : sounds_.lines()) {
        if (line.rfind("volume 4", 0) == 0) {
            volumes.push_back(line);
        }
    }
    EXPECT_EQ(volumes, Lines{"volume 4 0.96"}) << "master 1 x the new rate";
    page_.onButtonSignal(orlet::OlQID("sel_se_min"));
    EXPECT_EQ(text("se_vol", "txt_se"), "49");
}

// The view hands the page a move off the music list; only the page's first
// one goes to the effects, and only when that list has items.
TEST_F(MusicGallery, FirstMoveGoesToTheEffects)
{
    common_.system.musicopen[0] = 0b110;
    common_.system.seopen[0] = 0b10;
    {
        const SoundTables tables(kTwoTracks, "1::s1::0::1::se01::Click::\n", "");
        open();
        // The refused moves do not use up the first one: the move off the music list below still
        // succeeds.
        EXPECT_FALSE(page_.onListMove(page_.findChild("lst_se"))) << "a move off the effects";
        EXPECT_FALSE(page_.onListMove(nullptr));
        EXPECT_TRUE(page_.onListMove(page_.findChild("lst_bgm")));
        EXPECT_FALSE(page_.onListMove(page_.findChild("lst_bgm"))) << "the second move is the view's own";
        // The page is closed inside the block, before these tables are destroyed and the next set
        // is registered.
        page_.onTerm();
        page_.releaseLayout();
    }
    const SoundTables tables(kTwoTracks, "", "");
    open();
    EXPECT_FALSE(page_.onListMove(page_.findChild("lst_bgm"))) << "no effect rows";
}

TEST_F(MusicPlayer, TracksPlayInSortOrder)
{
    common_.system.musicopen[0] = 0b110;
    const SoundTables tables(kTwoTracks, "", "");
    open();
    ASSERT_EQ(page_.bgmEntries().size(), 2u);
    EXPECT_EQ(page_.bgmEntries()[0].row.finename, "bgm01") << "equal sorts by id";
    page_.onListItemDecide(item("lst_bgm", 0));
    run(1);
    // The last number of a "play" line is the starting time: 0 for a fresh start, 4 or 6 after the
    // seeks in the next test.
    EXPECT_EQ(trackCalls(), (Lines{"create bgm01g.fcd 4", "play bgm01g.fcd 0x6 0.3 0.3 0"}));
    EXPECT_EQ(text("bgm", "txt_music_title"), "First");
    run(2);
    EXPECT_EQ(page_.bgmStep(), 3);
    EXPECT_FLOAT_EQ(page_.bgmTotal(), 10.0f);
    // A time beyond the 10 second length shows that the position is clamped rather than copied
    // from the sound.
    track()->setTime(65.5f);
    run(1);
    EXPECT_FLOAT_EQ(page_.bgmPosition(), 10.0f) << "held within the total";
    track()->setTime(5.5f);
    run(1);
    EXPECT_EQ(text("bgm", "text_time"), "00:05");

    // Paused, the track does not end though its sound reports not playing.
    page_.onButtonSignal(orlet::OlQID("sel_play"));
    EXPECT_TRUE(page_.paused());
    run(3);
    EXPECT_EQ(page_.bgmPlay(), 0);
    EXPECT_EQ(trackCalls(), Lines{"suspend bgm01g.fcd"});
    page_.onButtonSignal(orlet::OlQID("sel_play"));
    EXPECT_EQ(trackCalls(), Lines{"resume bgm01g.fcd"});

    // The same entry again does not restart; another goes through the end.
    page_.onListItemDecide(item("lst_bgm", 0));
    run(1);
    EXPECT_TRUE(trackCalls().empty());
    page_.onListItemDecide(item("lst_bgm", 1));
    run(4);
    // The old track is stopped before the new one is created, so the two never sound together.
    EXPECT_EQ(trackCalls(), (Lines{"stop bgm01g.fcd 0", "create bgm02g.fcd 4", "play bgm02g.fcd 0x6 0.3 0.3 0"}));
}

TEST_F(MusicPlayer, ReleaseNearEndEndsTrack)
{
    common_.system.musicopen[0] = 0b110;
    const SoundTables tables(kTwoTracks, "", "");
    open();
    page_.onListItemDecide(item("lst_bgm", 0));
    run(3);
    ASSERT_EQ(page_.bgmStep(), 3);
    trackCalls();

    // Pressing the slider stops the sound at once, without waiting for an update; the step changes
    // to 4 only on the next frame. The release then creates the track anew.
    page_.onButtonPressed(orlet::OlQID("sel_bgmseek"));
    EXPECT_EQ(trackCalls(), Lines{"stop bgm01g.fcd 0"});
    run(1);
    EXPECT_EQ(page_.bgmStep(), 4);
    page_.onSliderReleased(page_.findChild("sld_seek_bgm"), 4.0f);
    run(2);
    EXPECT_EQ(trackCalls(), (Lines{"create bgm01g.fcd 4", "play bgm01g.fcd 0x6 0.3 0.3 4"})) << "from there";
    EXPECT_EQ(page_.bgmStep(), 3);

    // Paused, a seek loads the plain file held at the new place.
    page_.onButtonSignal(orlet::OlQID("sel_play"));
    page_.onButtonPressed(orlet::OlQID("sel_bgmseek"));
    run(1);
    page_.onSliderReleased(page_.findChild("sld_seek_bgm"), 6.0f);
    run(3);
    // The new sound is started at 6 and then suspended, which leaves it waiting at the chosen
    // place until play is pressed.
    EXPECT_EQ(trackCalls(), (Lines{"suspend bgm01g.fcd", "stop bgm01g.fcd 0", "create bgm01.fcd 4",
                                   "play bgm01.fcd 0x6 0.3 0.3 6", "suspend bgm01.fcd"}));
    EXPECT_EQ(page_.bgmPlay(), 0) << "still paused, not ended";

    page_.onButtonPressed(orlet::OlQID("sel_bgmseek"));
    run(1);
    // Of 10 seconds 0.15 remain, so the track counts as ended instead of being loaded again.
    // Repeat is off, so nothing follows and the selection's playing index drops to -1.
    page_.onSliderReleased(page_.findChild("sld_seek_bgm"), 9.85f);
    run(4);
    EXPECT_EQ(page_.bgmPlay(), -1) << "within 0.2 s of the end";
    EXPECT_EQ(page_.bgmStep(), 0);
    EXPECT_EQ(text("bgm", "text_time"), "00:00");
}

TEST_F(MusicPlayer, RepeatAllWraps)
{
    common_.system.musicopen[0] = 0b110;
    const SoundTables tables(kTwoTracks, "", "");
    open();
    // The button cycles from off to all, then one, then off again, so each press in this test
    // depends on those before it.
    page_.onButtonSignal(orlet::OlQID("sel_repeat"));
    page_.onListItemDecide(item("lst_bgm", 1));
    run(3);
    ASSERT_EQ(page_.bgmStep(), 3);
    trackCalls();
    track()->finish();
    run(6);
    EXPECT_EQ(page_.bgmSelect(), 0) << "past the last entry the first";
    EXPECT_EQ(trackCalls(), (Lines{"stop bgm02g.fcd 0", "create bgm01g.fcd 4", "play bgm01g.fcd 0x6 0.3 0.3 0"}));

    // Repeat one: the same track again.
    page_.onButtonSignal(orlet::OlQID("sel_repeat"));
    run(3);
    trackCalls();
    track()->finish();
    run(6);
    EXPECT_EQ(page_.bgmSelect(), 0);
    EXPECT_EQ(trackCalls(), (Lines{"stop bgm01g.fcd 0", "create bgm01g.fcd 4", "play bgm01g.fcd 0x6 0.3 0.3 0"}));

    // Off: an ended track stays ended.
    page_.onButtonSignal(orlet::OlQID("sel_repeat"));
    run(3);
    trackCalls();
    // With repeat off the ended sound is still stopped, but no "create" follows.
    track()->finish();
    run(6);
    EXPECT_EQ(page_.bgmPlay(), -1);
    EXPECT_EQ(trackCalls(), Lines{"stop bgm01g.fcd 0"});
}

} // namespace
} // namespace dravel::test::menus::musicgallery
