/*
 * Checks how a locale name becomes the engine's language number, and which environment variable
 * supplies that name. The mapping is tested with literal names. The lookup is tested by setting
 * the real variables through ScopedEnv, which puts the old values back at the end of each block.
 */
#include "dravel/fw/platform/UiLanguage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

using dravel::fw::platform::getUiLanguage;
using dravel::fw::platform::uiLanguageFromLocale;

TEST(UiLanguage, MapsLocaleNamesToEngineLanguages)
{
    // The region counts for English (GB is 2, others 1) and Chinese (TW is 8, CN and HK 9). The
    // language must match as a whole: "english" is not "en".
    const struct {
        const char* locale;
        int expected;
    } cases[] = {
        {"ja_JP.UTF-8", 0}, {"ja", 0},           {"en_GB.UTF-8", 2}, {"en_US.UTF-8", 1}, {"en_AU", 1},
        {"en", 1},          {"fr_CA.UTF-8", 3},  {"it_IT", 4},       {"de_DE@euro", 5},  {"es_MX.UTF-8", 6},
        {"ko_KR.UTF-8", 7}, {"zh_TW.UTF-8", 8},  {"zh_CN.UTF-8", 9}, {"zh_HK", 9},       {"ru_RU.UTF-8", 10},
        {"fil_PH", 11},     {"pt_BR.UTF-8", -1}, {"C", -1},          {"POSIX", -1},      {"C.UTF-8", -1},
        {"", -1},           {"english", -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(uiLanguageFromLocale(c.locale), c.expected) << c.locale;
    }
}

namespace {

// Sets or unsets one variable for a scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name)
    {
        // Copied at once, since the setenv() below may invalidate the pointer getenv() returned.
        if (const char* old = std::getenv(name)) {
            previous_ = old;
        }
        value != nullptr ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~ScopedEnv() { previous_ ? ::setenv(name_, previous_->c_str(), 1) : ::unsetenv(name_); }

private:
    // Only the pointer is kept, so the name must outlive the object; the literals used here do.
    const char* name_;
    // No value means the variable was unset, which the destructor must tell apart from set but
    // empty.
    std::optional<std::string> previous_;
};

} // namespace

TEST(UiLanguage, TakesTheFirstSetOfLcAllLcMessagesAndLang)
{
    {
        ScopedEnv all("LC_ALL", "fr_FR.UTF-8");
        ScopedEnv messages("LC_MESSAGES", "en_GB.UTF-8");
        ScopedEnv lang("LANG", "ja_JP.UTF-8");
        EXPECT_EQ(getUiLanguage(), 3);
    }
    {
        ScopedEnv all("LC_ALL", ""); // set but empty counts as unset
        ScopedEnv messages("LC_MESSAGES", "en_GB.UTF-8");
        ScopedEnv lang("LANG", "ja_JP.UTF-8");
        EXPECT_EQ(getUiLanguage(), 2);
    }
    {
        ScopedEnv all("LC_ALL", nullptr);
        ScopedEnv messages("LC_MESSAGES", nullptr);
        ScopedEnv lang("LANG", "zh_TW.UTF-8");
        EXPECT_EQ(getUiLanguage(), 8);
    }
    {
        ScopedEnv all("LC_ALL", nullptr);
        ScopedEnv messages("LC_MESSAGES", nullptr);
        ScopedEnv lang("LANG", nullptr);
        EXPECT_EQ(getUiLanguage(), -1);
    }
}
