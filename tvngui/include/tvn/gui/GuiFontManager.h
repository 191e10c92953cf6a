#pragma once
// The fonts of one GUI manager: its font creator and the font configuration.
//
// Stand-in: the font manager of the text layer (configuration files, clock)
// plugs in here. Until then it starts, wakes and stops its creator's workers
// and passes the rest through.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "tvn/gui/GuiFontCreator.h"

namespace tvn::gui {

class GuiFontManager {
public:
    GuiFontManager(bool hashLongNames, std::int32_t workerCount);
    ~GuiFontManager();
    GuiFontManager(const GuiFontManager&) = delete;
    GuiFontManager& operator=(const GuiFontManager&) = delete;

    // Null when there is no creator.
    GuiFontCreator* getCreator() const { return creator_.get(); }
    void setHashLongNames(bool hash);

    // The creator's text image (GuiFontCreator::createFont, same
    // arguments); null without a creator.
    orlet::dw::OlRefPtr<GuiFontSprite> createFont(const orlet::OlQID& font, const orlet::OlQID& subFont,
                                                  const std::string& text, std::int32_t pixelSize, std::int32_t outline,
                                                  std::int32_t dropShadow, std::int32_t blur, std::int32_t wrapWidth,
                                                  std::int32_t alignment, bool fixedPitch, bool wrap, bool unusedFlag,
                                                  bool useConfiguredLineSpacing, std::uint32_t flags,
                                                  std::int32_t outlineMiddle, std::int32_t outlineBack);

    // Starts the creator's workers; nothing without a creator.
    void startWorkers();
    // Stops and joins the creator's workers; the creator unloads its fonts
    // before it releases their libraries.
    void stopWorkers();
    // Kept and handed to every font-configuration load.
    void setFileCheck(std::function<bool(const char*)> check) { fileCheck_ = std::move(check); }
    // The creator's font configuration under the root ("Font_%s.cfg" per
    // language or "Font.cfg"), or the one named file.
    void loadFontConfig(const std::string& rootPath, std::int32_t languageIndex);
    void loadFontConfigByName(const std::string& fileName, std::int32_t languageIndex);
    void loadProhibitedFile(const std::string& rootPath);
    // Removes every font of the creator; the calls are counted.
    void unloadAllFonts();
    int getUnloadAllCount() const { return unloadAllCalls_; }
    // Advances the creator's clock and wakes the workers that have work.
    void update(float seconds);

private:
    std::unique_ptr<GuiFontCreator> creator_;
    std::function<bool(const char*)> fileCheck_;
    int unloadAllCalls_ = 0;
};

} // namespace tvn::gui
