// The language: chosen by the player (setLanguage) or taken from the user's
// interface, kept in "/.locale" between runs, and applied to every place that
// shows or sends language-dependent text.
#include "fw/frame/MainFrame_local.h"

#include <algorithm>
#include <array>

#include "dravel/fw/platform/UiLanguage.h"
#include "dravel/fw/time/Time.h"
#include "dravel/fw/time/TimeFormatLocale.h"
#include "dravel/fw/util/FileUtil.h"
#include "dravel/fw/util/Language.h"
#include "orlet/OlLogger.h"
#include "purchase/LanguageCode.h"

namespace dravel::fw::frame {
namespace {

// The languages this build ships; the first is the fallback.
constexpr std::array<std::int32_t, 3> kSupportedLanguages = {1, 9, 0};
constexpr std::int32_t kGerman = 5;
// "/.locale" is private to the user, as its folder is.
constexpr std::uint32_t kLocaleFileMode = 0700;

bool isSupported(std::int32_t index)
{
    return std::find(kSupportedLanguages.begin(), kSupportedLanguages.end(), index) != kSupportedLanguages.end();
}

} // namespace

void MainFrameLocal::applyLanguage()
{
    std::int32_t current = languageIndex_ != kNoLanguage ? languageIndex_ : platform::getUiLanguage();
    std::int32_t requested = current;
    if (const std::int32_t forced = getRequestedLanguage(); forced != kNoLanguage) {
        current = requested = forced;
    }
    // An unshipped language is shown as the fallback but stays the requested
    // one; only when nothing was asked for does the fallback become that too.
    if (!isSupported(current)) {
        current = kSupportedLanguages[0];
        if (requested == kNoLanguage) {
            requested = current;
        }
    }
    fw::setLanguage(current);
    setDefaultLanguage(requested);

    // Numbers follow the language asked for: the shown one is never German,
    // as no German texts ship.
    if (requested == kGerman) {
        setNumberSeparators(",", ".");
    } else {
        setNumberSeparators(".", ",");
    }
    time::Time::setFormatLocale(time::TimeFormatLocale());
    if (guiReady_) {
        if (auto* gui = tvn::gui::GuiSystem::instance()) {
            gui->setLanguageIndex(current);
        }
    }
    purchase::setLanguageCode(getLanguageCode(current).c_str());
    applyWindowTitle();
}

void MainFrameLocal::setLanguage(int index)
{
    if (index == languageIndex_) {
        return;
    }
    const std::int32_t before = getLanguage();
    languageIndex_ = index;
    // The code alone, no line end: start-up takes exactly two bytes.
    const std::string code = getLanguageCode(index);
    const std::string path = getLocaleFilePath();
    if (const std::int32_t result = util::FileUtil::writeFile(path, code.data(), code.size(), kLocaleFileMode);
        result < 0) {
        orlet::OlLogger::warn(
            "<MainFrame::setLanguage> could not write %s (%d): the next start will not know the choice", path.c_str(),
            result);
    }
    applyLanguage();
    if (getLanguage() != before) {
        forEachBelow(*this, [](FrameBase& frame) { frame.onLanguageChanged(); });
    }
}

} // namespace dravel::fw::frame
