/*
 * One shared record of text entry, created on first use and emptied by reset between uses.
 */
#include "dravel/fw/gui/TextInputState.h"

namespace dravel::fw::gui {

TextInputState& TextInputState::getInstance()
{
    static TextInputState state;
    return state;
}

void TextInputState::reset()
{
    active_ = false;
    text_.clear();
    caption_.clear();
    onDecided_ = nullptr;
}

} // namespace dravel::fw::gui
