// The language: what applyLanguage makes of the chosen, the user-interface
// and the forced language, and how setLanguage stores a choice and tells the
// frames.
#include "TestRootFrame.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "CapturingSink.h"
#include "TempDir.h"
#include "dravel/fw/time/Time.h"
#include "dravel/fw/time/TimeFormatLocale.h"
#include "dravel/fw/util/Language.h"
#include "purchase/LanguageCode.h"
#include "tvn/gui/GuiSystem.h"

namespace dravel::fw::frame {
namespace {

// Sets the user-interface locale for one scope and restores it.
class ScopedUiLocale {
public:
    // Saves the three variables, clears them, then sets only LC_ALL. Each value is copied into a
    // string before unsetenv runs, because the pointer from getenv need not stay valid once the
    // environment changes.
    explicit ScopedUiLocale(const char* locale)
    {
        for (std::size_t i = 0; i < kNames.size(); ++i) {
            if (const char* value = std::getenv(kNames[i])) saved_[i] = value;
            unsetenv(kNames[i]);
        }
        // This must come after the loop, which clears LC_ALL along with the others.
        setenv("LC_ALL", locale, 1);
    }
    ~ScopedUiLocale()
    {
        // An empty optional means the variable did not exist before, so it is removed again. A
        // variable that was set to an empty text is put back as empty, which is a different state.
        for (std::size_t i = 0; i < kNames.size(); ++i) {
            if (saved_[i])
                setenv(kNames[i], saved_[i]->c_str(), 1);
            else
                unsetenv(kNames[i]);
        }
    }
    // A copy would restore the environment a second time, perhaps after a later scope has set it.
    ScopedUiLocale(const ScopedUiLocale&) = delete;
    ScopedUiLocale& operator=(const ScopedUiLocale&) = delete;

private:
    // The position in this list is also the index into saved_, so both arrays need the same
    // length.
    static constexpr std::array<const char*, 3> kNames = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::array<std::optional<std::string>, 3> saved_;
};

// Records that it heard of a language change.
class LanguageProbe : public FrameBase {
public:
    // Keeps a reference to the log, so the vector must outlive the probe. Probes that share one
    // log also record the order in which they were told.
    LanguageProbe(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
    int onInitialize() override { return 1; }
    int onUpdate(float) override { return 0; }
    int onTerminate() override { return 1; }
    void onLanguageChanged() override { log_.push_back(name_); }

private:
    std::vector<std::string>& log_;
    std::string name_;
};

// Gives each test a root frame that was constructed but not started, so tests set fields such as
// languageIndex_ by hand before they call applyLanguage.
class Language : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame_ = test::makeRootFrame(dir_.file("exe"), dir_.file("home"));
        std::filesystem::create_directories(frame_->workDir_);
    }
    void TearDown() override
    {
        // The probes are members of the fixture, so the link to them is cut before the frame goes.
        frame_->child_ = nullptr;
        frame_.reset();
        tvn::gui::GuiSystem::destroyInstance();
        // The forced, shown and requested languages, the separators and the purchase code are
        // process-wide. Without these resets the next test would start from what this one left.
        setLanguageFromCode(nullptr);
        fw::setLanguage(0);
        setDefaultLanguage(0);
        setNumberSeparators(".", ",");
        purchase::setLanguageCode(nullptr);
    }

    // Hangs two frames below the root, outer first.
    void hookFrames()
    {
        // Both directions are linked by hand: root to outer to inner through child_, and back
        // through parent_.
        frame_->child_ = &outer_;
        outer_.parent_ = frame_.get();
        outer_.child_ = &inner_;
        inner_.parent_ = &outer_;
    }
    std::string localeFile() const { return frame_->getLocaleFilePath(); }
    std::string localeFileContent() const
    {
        // Binary mode keeps the bytes as they are, so a stray line end would show. A file that
        // cannot be opened reads as an empty text.
        std::ifstream in(localeFile(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    test::TempDir dir_;
    test::RootFramePtr frame_;
    // Declared before the probes, which hold a reference to it, so that it is destroyed after
    // them.
    std::vector<std::string> heard_;
    LanguageProbe outer_{heard_, "outer"};
    LanguageProbe inner_{heard_, "inner"};
};

// Storing a choice and telling the frames are separate effects. The file follows the chosen index,
// while the frames hear only when the shown language changes, here from 1 to 9.
TEST_F(Language, SetLanguageWritesCodeOnce)
{
    frame_->languageIndex_ = 1;
    frame_->applyLanguage();
    hookFrames();

    // French is stored but not shown: the frames hear nothing.
    frame_->setLanguage(3);
    EXPECT_EQ(localeFileContent(), "fr");
    EXPECT_EQ(getLanguage(), 1);
    EXPECT_TRUE(heard_.empty());

    frame_->setLanguage(9);
    EXPECT_EQ(localeFileContent(), "ck") << "the code alone, no line end";
    struct stat info {};
    ASSERT_EQ(stat(localeFile().c_str(), &info), 0);
    // The mask keeps only the permission bits and drops the file type that st_mode also carries.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(getLanguage(), 9);
    EXPECT_EQ(heard_, (std::vector<std::string>{"outer", "inner"}));

    // With the file gone and the log empty, a second write or a second notice would be visible.
    std::filesystem::remove(localeFile());
    heard_.clear();
    frame_->setLanguage(9);
    EXPECT_FALSE(std::filesystem::exists(localeFile())) << "the same choice again writes nothing";
    EXPECT_TRUE(heard_.empty());
}

// The log line names the full path, and the shown language still becomes 9 although nothing was
// stored.
TEST_F(Language, FailedSaveIsLoggedAndTheChoiceStillApplies)
{
    // A folder where the file should be: the write fails.
    std::filesystem::create_directories(localeFile());
    test::CapturingSink sink;
    frame_->setLanguage(9);
    EXPECT_TRUE(sink.contains("<MainFrame::setLanguage> could not write " + localeFile()));
    EXPECT_EQ(getLanguage(), 9);
}

// French has index 3 but is not shown, so the shown language falls back to 1 while 3 stays as the
// requested one. The purchase code and the GUI follow the shown language.
TEST_F(Language, FrenchUiKeepsRequested)
{
    const ScopedUiLocale french("fr_FR.UTF-8");
    tvn::gui::GuiSystem* gui = tvn::gui::GuiSystem::getInstance(1);
    // Set by hand because onInitialize, the start-up, does not run here.
    frame_->guiReady_ = true;
    time::TimeFormatLocale other;
    // Differs from the expected "a.m.", so the last check proves that applyLanguage replaced this
    // locale.
    other.am = "AM";
    time::Time::setFormatLocale(other);

    frame_->applyLanguage();
    EXPECT_EQ(getLanguage(), 1);
    EXPECT_EQ(getDefaultLanguage(), 3);
    EXPECT_EQ(frame_->languageIndex_, -1) << "nothing was chosen";
    EXPECT_EQ(purchase::languageCode(), "us");
    EXPECT_EQ(gui->getLanguageIndex(), 1);
    EXPECT_EQ(time::Time::formatLocale().am, "a.m.") << "the default time locale is installed";
}

struct LanguageCase {
    // Goes into languageIndex_; -1 means that nothing was chosen.
    int chosen;
    const char* uiLocale;
    const char* forced; // null: none
    // The index expected from getLanguage, the language really shown.
    int current;
    // The index expected from getDefaultLanguage. It differs from current when the wanted language
    // is not shown.
    int requested;
    const char* code;
    const char* decimal;
    const char* grouping;
};

class LanguageChoice : public Language, public ::testing::WithParamInterface<LanguageCase> {};

// The environment and the forced code must be set before applyLanguage, which works from them. For
// the row {5, "C", null}, index 5 is requested but 1 is shown: the code is "us", yet the decimal
// separator is "," because the separators follow the requested language.
TEST_P(LanguageChoice, CurrentRequestedCodeAndSeparators)
{
    const LanguageCase& c = GetParam();
    const ScopedUiLocale ui(c.uiLocale);
    setLanguageFromCode(c.forced);
    frame_->languageIndex_ = c.chosen;
    frame_->applyLanguage();
    EXPECT_EQ(getLanguage(), c.current);
    EXPECT_EQ(getDefaultLanguage(), c.requested);
    EXPECT_EQ(purchase::languageCode(), c.code);
    EXPECT_EQ(getDecimalSeparator(), c.decimal);
    EXPECT_EQ(getGroupingSeparator(), c.grouping);
}

// In the last row the forced "ko" replaces German as the request, so 7 is requested, 1 is shown,
// and the separators are no longer the German ones.
INSTANTIATE_TEST_SUITE_P(Table, LanguageChoice,
                         ::testing::Values(
                             // A choice beats the user interface.
                             LanguageCase{9, "fr_FR.UTF-8", nullptr, 9, 9, "ck", ".", ","},
                             LanguageCase{-1, "zh_CN.UTF-8", nullptr, 9, 9, "ck", ".", ","},
                             // The forced language beats both.
                             LanguageCase{9, "fr_FR.UTF-8", "jp", 0, 0, "jp", ".", ","},
                             // An unknown interface language: the fallback is requested too.
                             LanguageCase{-1, "C", nullptr, 1, 1, "us", ".", ","},
                             // German numbers for a German request, though English is shown.
                             LanguageCase{5, "C", nullptr, 1, 5, "us", ",", "."},
                             LanguageCase{-1, "de_DE.UTF-8", nullptr, 1, 5, "us", ",", "."},
                             LanguageCase{-1, "de_DE.UTF-8", "ko", 1, 7, "us", ".", ","}));

} // namespace
} // namespace dravel::fw::frame
