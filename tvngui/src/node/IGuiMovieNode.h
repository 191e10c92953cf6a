#pragma once
// The movie node's face, in its fixed slot order.
#include "tvn/gui/GuiInterface.h"

namespace tvn::gui {

class GuiFlipbook;

class IGuiMovieNode : public virtual GuiInterface {
public:
    // Loads the flipbook of `name` through the manager and plays it from the
    // start; a name that does not load leaves the node without one.
    virtual void setMovie(const char* name) = 0;
    virtual const char* getURL() const = 0;
    // Null when none; no reference is taken.
    virtual GuiFlipbook* getFlipbook() const = 0;

protected:
    ~IGuiMovieNode() override = default;
};

} // namespace tvn::gui
