/*
 * Types the sample text into cloned glyph nodes, one UTF-8 character per node, paced by elapsed
 * time. attach() finds the template and resets; after that the line stands still until a caller
 * sets `running` and calls update() every frame. An update turns the clock into a step in
 * milliseconds, waits out any pause, reveals characters, and once the text is complete counts down
 * the hold and starts over. position_ counts bytes of the text while count_ counts glyph nodes, so
 * the two must advance together. The clones are reused from round to round and are deleted through
 * the parent in clear().
 */
#include "game/app/menu/MenuConfigTextPreview.h"

#include <algorithm>
#include <cstdio>

#include "game/app/gamedata/GameDataUtil.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/IGuiTextNode.h"

namespace mirel::app::menu {
namespace {

constexpr const char* kTemplateName = "txt_preview1";
constexpr const char* kSampleTextKey = "m_cnft_prvwmsg";

std::int32_t holdMs()
{
    const auto row = gamedata::GameDataUtil::findUiconst("cnf_txt_preview_wait");
    return row != nullptr ? row->int_value() : MenuConfig::TextPreview::kDefaultHoldMs;
}

float pauseSeconds()
{
    const auto row = gamedata::GameDataUtil::findUiconst("cnf_txt_preview_space");
    // The table value is in milliseconds, while the pause is counted down with dt in seconds: 250
    // becomes 0.25.
    return row != nullptr ? static_cast<float>(row->int_value()) / 1000.0f
                          : MenuConfig::TextPreview::kDefaultPauseSeconds;
}

tvn::gui::GuiNode* childNamed(tvn::gui::GuiNode* parent, const orlet::OlQID& name)
{
    for (tvn::gui::GuiNode* child = parent != nullptr ? parent->getFirstChild() : nullptr; child != nullptr;
         child = child->getNextSibling()) {
        if (child->getName() == name) {
            return child;
        }
    }
    return nullptr;
}

} // namespace

MenuConfig::TextPreview::~TextPreview()
{
    clear();
}

// The result is at least 1 for every byte value, so a caller that advances by it always moves
// forward. A lead byte of 0xE3, for example, gives 3.
std::int32_t MenuConfig::TextPreview::utf8Length(unsigned char lead)
{
    if (lead < 0x80) {
        return 1;
    }
    if (lead <= 0xDF) {
        return 2;
    }
    if (lead <= 0xEF) {
        return 3;
    }
    if (lead <= 0xF7) {
        return 4;
    }
    return lead <= 0xFB ? 5 : 6;
}

// The glyph list is kept here, so call clear() before changing to another parent: clear() deletes
// the nodes through whatever parent_ holds at that time.
void MenuConfig::TextPreview::attach(tvn::gui::GuiNode* parent)
{
    parent_ = parent;
    template_ = childNamed(parent, orlet::OlQID(kTemplateName));
    reset();
}

void MenuConfig::TextPreview::reset()
{
    const auto row = gamedata::GameDataUtil::findUistring(kSampleTextKey);
    text_ = row != nullptr ? row->string() : "";
    for (tvn::gui::GuiNode* glyph : glyphs_) {
        glyph->setAlpha(0.0f);
    }
    // Starting at one second keeps the first stamp at 1000 or more, so a lastStamp_ of 0 can only
    // mean that no frame has run since the reset.
    clock_ = 1.0f;
    lastStamp_ = 0;
    position_ = 0;
    count_ = 0;
    fraction_ = 0.0f;
    step_ = 0;
    hold_ = holdMs();
    running = false;
    pause_ = kResetPauseSeconds;
}

tvn::gui::GuiNode* MenuConfig::TextPreview::glyphNode(std::int32_t index)
{
    if (parent_ == nullptr || template_ == nullptr || index < 0) {
        return nullptr;
    }
    // Fills the list up to `index`, so asking for 3 when one node exists clones 1, 2 and 3. New
    // nodes start invisible.
    while (static_cast<std::int32_t>(glyphs_.size()) <= index) {
        tvn::gui::IGuiNode* copy = parent_->duplicateAsChild(template_, orlet::OlQID());
        tvn::gui::GuiNode* node = copy != nullptr ? copy->getNode() : nullptr;
        if (node == nullptr) {
            return nullptr;
        }
        char name[32];
        std::snprintf(name, sizeof name, "txt_preview_d%d", static_cast<int>(glyphs_.size()));
        node->setName(orlet::OlQID(name));
        node->setAlpha(0.0f);
        glyphs_.push_back(node);
    }
    return glyphs_[static_cast<std::size_t>(index)];
}

void MenuConfig::TextPreview::clear()
{
    if (parent_ != nullptr) {
        // Must run before parent_ is forgotten, because the clones are deleted through it.
        for (tvn::gui::GuiNode* glyph : glyphs_) {
            tvn::gui::IGuiNode* face = glyph;
            parent_->deleteDuplicate(face);
        }
    }
    glyphs_.clear();
    parent_ = nullptr;
    template_ = nullptr;
}

// The first character starts where the template's clone stands; each later one starts at the right
// edge of the glyph before it.
float MenuConfig::TextPreview::startX()
{
    if (count_ == 0) {
        tvn::gui::GuiNode* first = glyphNode(0);
        return first != nullptr ? first->getPosition()[0] : 0.0f;
    }
    tvn::gui::GuiNode* previous = glyphNode(count_ - 1);
    if (previous == nullptr) {
        return 0.0f;
    }
    float width = 0.0f;
    float height = 0.0f;
    if (tvn::gui::IGuiTextNode* text = previous->asTextFace()) {
        text->getTextSize(width, height, false);
    }
    return previous->getPosition()[0] + width;
}

float MenuConfig::TextPreview::placeCharacter(tvn::gui::GuiNode& node, float x)
{
    const std::int32_t length = static_cast<std::int32_t>(text_.size());
    // Needs position_ inside the text. The minimum keeps a multi-byte character that is cut off at
    // the end of the text from reading past it.
    const std::int32_t bytes = std::min(
        utf8Length(static_cast<unsigned char>(text_[static_cast<std::size_t>(position_)])), length - position_);
    const std::string character = text_.substr(static_cast<std::size_t>(position_), static_cast<std::size_t>(bytes));
    float width = 0.0f;
    float height = 0.0f;
    if (tvn::gui::IGuiTextNode* text = node.asTextFace()) {
        text->setText(character);
        text->measureText(character, width, height, false);
    }
    node.setSize(width, height);
    node.setPosition(x, node.getPosition()[1]);
    return width;
}

void MenuConfig::TextPreview::update(float dt, float speed)
{
    if (!running || parent_ == nullptr || template_ == nullptr) {
        return;
    }
    clock_ += dt;
    const std::int32_t stamp = static_cast<std::int32_t>(clock_ * 1000.0f);
    step_ = lastStamp_ == 0 ? 0 : std::max(stamp - lastStamp_, 0);
    lastStamp_ = stamp;
    float x = startX();
    if (pause_ > 0.0f) {
        // lastStamp_ has already moved on, so time spent in the pause does not count as progress
        // for the first character.
        pause_ = std::max(pause_ - dt, 0.0f);
        return;
    }
    const std::int32_t length = static_cast<std::int32_t>(text_.size());
    if (position_ < length) {
        // At speed 0.5 the delay is 50, so a 20 ms step gives 20 / 50 = 0.4 of a character. A
        // delay of 0 gives more progress than the text has bytes, which completes it in this
        // frame.
        const std::int32_t delay = static_cast<std::int32_t>(speed * 100.0f);
        float progress = delay > 0 ? std::max(static_cast<float>(step_) / static_cast<float>(delay), 0.0f)
                                   : static_cast<float>(length + 1);
        progress = std::min(progress, static_cast<float>(length + 1));
        tvn::gui::GuiNode* node = glyphNode(count_);
        if (node == nullptr) {
            return;
        }
        x += placeCharacter(*node, x);
        fraction_ += progress;
        if (fraction_ < 1.0f) {
            node->setAlpha(fraction_);
            return;
        }
        // Several characters may come out in one frame: each whole unit of
        // progress shows one, the rest fades in the next.
        while (true) {
            node->setAlpha(1.0f);
            // With fraction_ at 2.3 the loop shows two characters in full and leaves the third at
            // alpha 0.3.
            fraction_ -= 1.0f;
            position_ += std::min(utf8Length(static_cast<unsigned char>(text_[static_cast<std::size_t>(position_)])),
                                  length - position_);
            ++count_;
            if (position_ >= length) {
                break;
            }
            node = glyphNode(count_);
            if (node == nullptr) {
                break;
            }
            x += placeCharacter(*node, x);
            if (fraction_ < 1.0f) {
                if (fraction_ >= 0.0f) {
                    node->setAlpha(fraction_);
                }
                break;
            }
        }
        return;
    }
    // The frame that shows the last character returns above, so the hold begins with the next one.
    // A hold of 500 at 20 ms a step lasts 25 frames.
    hold_ -= step_;
    if (hold_ < 1) {
        for (tvn::gui::GuiNode* glyph : glyphs_) {
            glyph->setAlpha(0.0f);
        }
        position_ = 0;
        count_ = 0;
        fraction_ = 0.0f;
        hold_ = holdMs();
        pause_ = pauseSeconds();
    }
}

} // namespace mirel::app::menu
