#pragma once
// The settings screen of the title ("config") and, through MenuConfigH, of
// the story ("f_config"). Every control writes its value into the common
// configuration or the autosave switches at once and applies it (volumes,
// voice ducking, pad layout, window mode and size); closing only tells the
// host that something changed, and the host saves the system data. A
// language change is confirmed first and handed to the host.
//
// Sources: MenuConfig.cpp (life cycle, the per-frame update, pages, back and
// focus), MenuConfig_pages.cpp (loading the mirror, page refreshes, presets,
// resets), MenuConfig_controls.cpp (sliders, buttons, button sets, the voice
// rows, the autosave rules), MenuConfig_display.cpp (pad setting, window mode
// and size, language), MenuConfigTextPreview.cpp (the two sample lines).
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "dravel/fw/thread/MainFrameJobs.h"
#include "game/app/menu/MenuBase.h"
#include "tvn/gui/IGuiAnimationBehavior.h"
#include "tvn/gui/IGuiButtonBehavior.h"
#include "tvn/gui/IGuiButtonSetComponent.h"
#include "tvn/gui/IGuiCollisionBehavior.h"
#include "tvn/gui/IGuiElement.h"
#include "tvn/gui/IGuiKeySignalComponent.h"
#include "tvn/gui/IGuiSliderComponent.h"
#include "tvn/gui/IGuiTabComponent.h"

namespace dravel::fw::view {
class View;
}
namespace mirel::app::krkrz::KagSound {
class StorySound;
}

namespace mirel::app::menu {

class MenuConfig : public MenuBase,
                   public tvn::gui::IGuiSliderBehavior,
                   public tvn::gui::IGuiTabBehavior,
                   public tvn::gui::IGuiButtonBehavior,
                   public tvn::gui::IGuiButtonSetBehavior,
                   public tvn::gui::IGuiCollisionBehavior,
                   public tvn::gui::IGuiAnimationBehavior,
                   public tvn::gui::IGuiKeySignalBehavior {
public:
    class TextPreview;

    static constexpr std::int32_t kCharacterCount = 27;
    static constexpr std::int32_t kResolutionCount = 6;
    static constexpr std::int32_t kUnset = dravel::fw::frame::WindowChangeRequest::kUnchanged;
    // Pages a reset restores.
    static constexpr std::int32_t kResetNone = -1;
    static constexpr std::int32_t kResetText = 0;
    static constexpr std::int32_t kResetSound = 1;
    static constexpr std::int32_t kResetSave = 2;

    struct Resolution {
        std::int32_t width;
        std::int32_t height;
        const char* label;
    };
    static const std::array<Resolution, kResolutionCount>& resolutions();
    // The largest index whose size fits into width x height (0 when none
    // does); the last index when either is below 1 (not measured).
    static std::int32_t highestResolutionFor(std::int32_t width, std::int32_t height);
    // A slider's value in hundredths as the menu takes it (with the small
    // lift that keeps 0.29 from reading 28).
    static std::int32_t sliderHundredths(float value);

    // What the controls show; button-set indices: 0 is the first button,
    // "on".
    struct Settings {
        std::int32_t textPreset = 0;
        std::int32_t soundPreset = 0;
        std::int32_t autosave = 0;
        bool textCustomPresent = false;
        bool soundCustomPresent = false;
        float textSpeed = 0.0f;
        float readTextSpeed = 0.0f;
        float autoTextSpeed = 0.0f;
        float autoPageSpeed = 0.0f;
        float windowOpacity = 0.0f;
        std::int32_t autoSkip = 0;
        std::int32_t textColor = 0;
        std::int32_t readSkip = 0;
        std::int32_t textEffect = 0;
        std::int32_t readTextEffect = 0;
        bool ignoreLine = false;
        bool readIgnoreLine = false;
        float master = 0.0f;
        float bgm = 0.0f;
        float voice = 0.0f;
        float se = 0.0f;
        float system = 0.0f;
        std::int32_t ducking = 0;
        std::int32_t voiceSkip = 0;
        std::int32_t autoVoiceSpeed = 0;
        std::int32_t autoVoiceWait = 0;
        // Entry 0 is nobody's.
        std::array<float, kCharacterCount + 1> voiceVolume{};
        std::array<bool, kCharacterCount + 1> voiceOn{};
        bool timingScene = false;
        bool timingSelect = false;
        bool timingDaily = false;
        bool timingTitle = false;
        bool timingJump = false;
        bool timingExit = false;
        std::int32_t daySave = 0;
    };

    MenuConfig();
    ~MenuConfig() override;

    // --- MenuBase slots ---------------------------------------------------------
    void onLoaded() override;
    void onSetup() override;
    void onTerm() override;
    void setLocalizedTextures(bool on) override;
    bool onInputEnd(std::int32_t count, std::int32_t type) override;
    // The key map's cancel action counts as a back input (onInputEnd).
    void closeOnCancel() override;

    // Once a frame while shown.
    void update(float dt);
    bool isDetailOpen() const;
    void loadSettings();

    // --- behaviours ---------------------------------------------------------------
    void onSliderChanged(tvn::gui::IGuiSliderComponent* slider, float value) override;
    void onTabChanged(tvn::gui::IGuiNode* tab, std::int32_t oldIndex, std::int32_t newIndex) override;
    void onButtonClicked(tvn::gui::IGuiButtonComponent* button, const orlet::OlQID& param, std::int32_t x,
                         std::int32_t y) override;
    void onButtonSetChanged(tvn::gui::IGuiNode* set, std::int32_t oldIndex, std::int32_t newIndex) override;
    void onClicked(tvn::gui::CollisionNode* node, std::int32_t x, std::int32_t y) override;
    // The timelines tell a range when it ends: the "on_start" of a button
    // and the "out_start" of the detail page count from then.
    void onEndAnimation(tvn::gui::IGuiNode* node, const orlet::OlQID& label) override;
    void onAnimationTrigger(tvn::gui::IGuiNode*, const orlet::OlQID&) override {}
    void onAnimationMessage(tvn::gui::IGuiNode*, const orlet::OlQID&, const char*) override {}
    void onKeySignalChanged(tvn::gui::IGuiNode* signal, std::int32_t deviceType) override;

    // --- display, pad and language (MenuConfig_display.cpp) ---------------------
    void showPadSetting(std::int32_t setting);
    void showScreenMode(std::int32_t mode);
    void showResolution(std::int32_t index);
    void lockResolution(bool on);
    void onScreenModeApplied();
    void onResolutionApplied();
    void pollWindowInfo();
    void updateLanguageChange();

    // --- results for the host -----------------------------------------------------
    bool changed = false;
    bool textDisplayChanged = false;
    bool languageApplied = false;
    // Close requested with no reset pending or being asked.
    bool finished() const { return closeRequest && pendingReset_ < 0 && resetStep_ == 0; }

    // Read by tests and tools.
    const Settings& settings() const { return settings_; }
    std::int32_t pendingReset() const { return pendingReset_; }
    std::int32_t pendingLanguage() const { return pendingLanguage_; }
    std::int32_t languageStep() const { return languageStep_; }
    std::int32_t padSetting() const { return padSetting_; }
    std::int32_t language() const { return language_; }
    std::int32_t screenMode() const { return screenMode_; }
    std::int32_t resolutionIndex() const { return resolution_; }
    bool resolutionLocked() const { return resolutionLocked_; }
    std::int32_t highestResolution() const { return highestResolution_; }
    const TextPreview* preview(std::int32_t index) const;

protected:
    explicit MenuConfig(const char* layoutName);

private:
    friend struct MenuConfigAccess;

    // Pages.
    void refreshBasicPage();
    void refreshTextPage();
    void refreshSoundPage(bool afterReset);
    void refreshSavePage();
    void refreshVoiceRow(tvn::gui::GuiNode& row, std::int32_t character, bool afterReset);
    void applyTextPreset(std::int32_t preset);
    void applySoundPreset(std::int32_t preset);
    void writeTextSettings();
    void writeSoundSettings();
    void markCustom(std::int32_t& preset, std::int32_t& stored, bool& present, const char* button, const char* set,
                    const std::function<void()>& copy);
    void markTextCustom();
    void markSoundCustom();
    void resetTextPage();
    void resetSoundPage();
    void resetSavePage();
    void updateReset();
    void openDetail();
    void closeDetail();
    void finishCloseDetail(tvn::gui::GuiNode* detail);
    void onFocusChanged(tvn::gui::IGuiElement* from, tvn::gui::IGuiElement* to);
    void setBehaviors(bool on);
    void freePreviews();
    void startPreviews(bool start);

    // Controls.
    void onButtonClicked(tvn::gui::IGuiButtonComponent* button, const orlet::OlQID& param);
    bool clickSlider(const orlet::OlQID& param);
    bool clickVoiceRow(tvn::gui::IGuiButtonComponent* button, const orlet::OlQID& param, bool toggle);
    void clickTiming(const orlet::OlQID& param, bool toggle);
    void playVoiceTest(std::int32_t character);
    void stopVoiceSample();
    void changeAutosave(std::int32_t index);
    void changeTextSwitch(const orlet::OlQID& set, std::int32_t index);
    bool changeSoundSwitch(const orlet::OlQID& set, std::int32_t index);
    bool voiceHeard(std::int32_t character) const;
    void playSe(std::int32_t index) const;
    void playSliderSound();

    // Display.
    void measureMonitors();
    void onWindowInfo(const dravel::fw::frame::WindowStateRecord& info);
    bool clickDisplay(const orlet::OlQID& param);
    void changeLanguage(std::int32_t index);

    std::unique_ptr<std::array<TextPreview, 2>> previews_;
    std::shared_ptr<krkrz::KagSound::StorySound> voiceSample_;
    std::int32_t voiceSampleCharacter_ = 0;
    bool suppressFocusSound_ = false;
    std::int32_t pendingReset_ = kResetNone;
    std::int32_t resetStep_ = 0;
    std::int32_t resetDialog_ = 0;
    float sliderCooldown_ = 0.0f;
    Settings settings_;
    tvn::gui::GuiNode* basicNode_ = nullptr;
    std::int32_t padSetting_ = 0;
    std::int32_t language_ = 0;
    std::int32_t pendingLanguage_ = -1;
    std::int32_t languageStep_ = 0;
    std::int32_t languageDialog_ = 0;
    std::int32_t screenMode_ = 0;
    std::int32_t resolution_ = 0;
    bool resolutionLocked_ = false;
    bool windowChanged_ = false;
    std::int32_t lastWidth_ = kUnset;
    std::int32_t lastHeight_ = kUnset;
    std::int32_t lastFullscreen_ = kUnset;
    std::function<void(const dravel::fw::frame::WindowStateRecord&)> windowListener_;
    std::int32_t monitorWidth_ = -1;
    std::int32_t monitorHeight_ = -1;
    std::int32_t highestResolution_ = 0;
    bool refreshing_ = false;
    bool behaviorsOn_ = false;
    std::shared_ptr<dravel::fw::view::View> view_;
    tvn::gui::IGuiElement* focused_ = nullptr;
    // Window requests complete in a later frame: their completions hold it
    // weakly and do nothing once the menu is gone.
    std::shared_ptr<int> lifeToken_ = std::make_shared<int>(0);
};

} // namespace mirel::app::menu
