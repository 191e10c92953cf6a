#pragma once
// The fonts of one GUI manager: its font creator and the font configuration.
//
// Stand-in: the font manager of the text layer (configuration files, worker
// start and stop, clock) plugs in here. Until then it holds a creator that
// runs no workers.
#include <cstdint>
#include <memory>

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

    // `result` becomes the creator's text object; null without a creator.
    void createFont(std::shared_ptr<GuiFont>& result, const GuiFontRequest& request);

    // Stops and joins the creator's workers (the stand-in runs none).
    void stopWorkers() {}

private:
    std::unique_ptr<GuiFontCreator> creator_;
};

} // namespace tvn::gui
