#pragma once
// The GUI manager's handle on its font creator: it makes the creator with
// the manager's worker count and forwards the manager's font calls, adding
// the stored font-configuration callback. Without a creator every forward
// does nothing.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "tvn/gui/GuiFontCreator.h"
#include "../text/FontRequest.h"
#include "../text/GuiFontSprite.h"

namespace tvn::gui {

class GuiFontManager {
public:
    // Answers whether a configuration file exists (path in, true when there).
    using FontConfigCallback = std::function<bool(const char*)>;
    // What getTextHeight answers without a creator.
    static constexpr float kNoCreatorTextHeight = 0.9f;

    GuiFontManager(bool hashLabels, std::int32_t workerCount);
    virtual ~GuiFontManager();
    GuiFontManager(const GuiFontManager&) = delete;
    GuiFontManager& operator=(const GuiFontManager&) = delete;

    // Null when there is no creator.
    GuiFontCreator* getCreator() const { return creator_.get(); }
    std::int32_t getWorkerCount() const { return workerCount_; }

    // The creator's text image (GuiFontCreator::createFont, same
    // arguments); null without a creator.
    orlet::dw::OlRefPtr<GuiFontSprite> createFont(const orlet::OlQID& font, const orlet::OlQID& subFont,
                                                  const std::string& text, std::int32_t pixelSize, std::int32_t outline,
                                                  std::int32_t dropShadow, std::int32_t blur, std::int32_t wrapWidth,
                                                  std::int32_t alignment, bool fixedPitch, bool wrap, bool unusedFlag,
                                                  bool useConfiguredLineSpacing, std::uint32_t flags,
                                                  std::int32_t outlineMiddle, std::int32_t outlineBack);
    float getTextHeight(const orlet::OlQID& label, std::int32_t pixelSize, const std::string& text) const;

    void setFontConfigCallback(FontConfigCallback callback) { fontConfigCallback_ = std::move(callback); }
    // The configuration under the root ("Font_%s.cfg" per language or
    // "Font.cfg"). Each call hands the creator its own copy of the callback,
    // so a callback may replace the stored one while it runs.
    void loadFontConfig(const std::string& rootPath, std::int32_t languageIndex);
    // The same, keeping the faces of fonts whose label and file stay.
    void reloadFontConfig(const std::string& rootPath, std::int32_t languageIndex);
    // The one named configuration file.
    void loadFontConfigByName(const std::string& fileName, std::int32_t languageIndex);

    void initialize();
    void terminate();
    void unloadAllFonts();
    void loadProhibitedFile(const std::string& rootPath);
    void setLineSpacing(float factor);
    void setHashLabels(bool hash);
    void update(float seconds);

private:
    void loadConfig(const std::string& path, std::int32_t languageIndex, bool byName, bool reload);

    std::int32_t workerCount_;
    std::unique_ptr<GuiFontCreator> creator_;
    // Declared after the creator: destroyed before it.
    FontConfigCallback fontConfigCallback_;
};

} // namespace tvn::gui
