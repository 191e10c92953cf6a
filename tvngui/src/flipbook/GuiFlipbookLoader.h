#pragma once
// Turns animated WebP files into flipbooks. Each GuiManager owns one. There
// is no cache: every load decodes the file again and uploads its own
// textures, so it runs on the GL thread.
#include "orlet/OlDwResource.h"
#include "orlet/OlMemory.h"
#include "GuiFlipbook.h"

namespace tvn::gui {

class GuiServices;

class GuiFlipbookLoader : public orlet::OlMemoryObjectAttr<> {
public:
    explicit GuiFlipbookLoader(GuiServices* owner) : owner_(owner) {}
    virtual ~GuiFlipbookLoader() = default;

    // The flipbook of the file `name` ('\' read as '/'), with the loop range
    // and count of "<full path>.loop" when that file exists; null, with a
    // warning, when the file is unreadable (logged only with `logMissing`),
    // is not a ".webp", or does not decode to at least one frame within the
    // limits.
    orlet::dw::OlRefPtr<GuiFlipbook> loadFlipbook(const char* name, bool logMissing);

private:
    GuiServices* owner_;
};

} // namespace tvn::gui
