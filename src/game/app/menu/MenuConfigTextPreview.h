#pragma once
// One sample line of the configuration menu that reveals itself character
// by character at the text speed being set: one text node per character,
// cloned from the layout's "txt_preview1" under the preview node, placed
// side by side and faded in; the finished line holds, clears and starts
// again while the preview runs. It does not use the story's text layer.
#include <cstdint>
#include <string>
#include <vector>

#include "game/app/menu/MenuConfig.h"

namespace tvn::gui {
class GuiNode;
}

namespace mirel::app::menu {

class MenuConfig::TextPreview {
public:
    static constexpr std::int32_t kDefaultHoldMs = 500;
    static constexpr float kDefaultPauseSeconds = 0.5f;
    // The pause before the first character after a reset.
    static constexpr float kResetPauseSeconds = 0.1f;

    TextPreview() = default;
    // The glyph nodes go with it.
    ~TextPreview();
    TextPreview(const TextPreview&) = delete;
    TextPreview& operator=(const TextPreview&) = delete;

    // Takes the parent (null allowed) and its child "txt_preview1" as the
    // template, then resets.
    void attach(tvn::gui::GuiNode* parent);
    // The sample text again, every glyph hidden, the clock at 1 s; stopped.
    void reset();
    // One frame of `dt` seconds at `speed` (the configured value: 0.5 is
    // 50 ms a character, 0 the whole line at once).
    void update(float dt, float speed);
    // Glyph node `index`, cloned when the list is shorter; null without a
    // parent or a template.
    tvn::gui::GuiNode* glyphNode(std::int32_t index);
    // Deletes the glyph nodes and forgets parent and template.
    void clear();

    bool running = false;

    // Read by tests.
    std::int32_t position() const { return position_; }
    std::int32_t count() const { return count_; }
    float fraction() const { return fraction_; }
    std::int32_t step() const { return step_; }
    std::int32_t hold() const { return hold_; }
    float pause() const { return pause_; }
    std::size_t glyphCount() const { return glyphs_.size(); }

    // The byte length of the UTF-8 character whose lead byte is `lead`.
    static std::int32_t utf8Length(unsigned char lead);

private:
    // Lays the character at position_ into glyph count_ at x; its width.
    float placeCharacter(tvn::gui::GuiNode& node, float x);
    float startX();

    std::vector<tvn::gui::GuiNode*> glyphs_;
    std::string text_;
    std::int32_t position_ = 0;
    std::int32_t count_ = 0;
    float fraction_ = 0.0f;
    float clock_ = 0.0f;
    std::int32_t lastStamp_ = 0;
    std::int32_t step_ = 0;
    std::int32_t hold_ = 0;
    float pause_ = 0.0f;
    tvn::gui::GuiNode* parent_ = nullptr;
    tvn::gui::GuiNode* template_ = nullptr;
};

} // namespace mirel::app::menu
