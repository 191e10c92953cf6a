#pragma once
// Stand-in: the node layer (the node base and its kinds) plugs in here. It
// holds only what keyframe timelines read and set: the name the logs show,
// opacity, add and multiply colour with the flag that keeps colour keys off the
// multiply colour, chip index, position, rotation, scale, text colour, and the
// last message a message key sent. Setters are virtual so node kinds (and
// tests) can follow what a timeline does to them.
#include <array>
#include <cstdint>

#include "orlet/OlMemory.h"
#include "orlet/OlQID.h"
#include "tvn/gui/GutDocument.h"

namespace tvn::gui {

struct MessageKey;

class GuiNode : public orlet::OlMemoryObjectAttr<> {
public:
    using Rgb = std::array<float, 3>;
    using Pair = std::array<float, 2>;

    GuiNode() = default;
    virtual ~GuiNode() = default;

    const orlet::OlQID& getName() const { return name_; }
    void setName(const orlet::OlQID& name) { name_ = name; }

    virtual void setAlpha(float alpha) { alpha_ = alpha; }
    virtual void setAddColor(float r, float g, float b) { addColor_ = {r, g, b}; }
    virtual void setMulColor(float r, float g, float b) { mulColor_ = {r, g, b}; }
    virtual void setChipIndex(std::int32_t index) { chipIndex_ = index; }
    virtual void setPosition(float x, float y) { position_ = {x, y}; }
    virtual void setRotation(float x, float y) { rotation_ = {x, y}; }
    virtual void setScale(float x, float y) { scale_ = {x, y}; }
    virtual void setTextColor(const GutColorBytes& color) { textColor_ = color; }
    // The key stays owned by its track; only its address is kept.
    virtual void receiveMessage(const MessageKey& key) { lastMessage_ = &key; }

    // While set, colour keys leave the multiply colour alone.
    bool isMulColorSuppressed() const { return mulColorSuppressed_; }
    void setMulColorSuppressed(bool suppressed) { mulColorSuppressed_ = suppressed; }

    float getAlpha() const { return alpha_; }
    const Rgb& getAddColor() const { return addColor_; }
    const Rgb& getMulColor() const { return mulColor_; }
    std::int32_t getChipIndex() const { return chipIndex_; }
    const Pair& getPosition() const { return position_; }
    const Pair& getRotation() const { return rotation_; }
    const Pair& getScale() const { return scale_; }
    const GutColorBytes& getTextColor() const { return textColor_; }
    const MessageKey* getLastMessage() const { return lastMessage_; }

private:
    orlet::OlQID name_;
    float alpha_ = 1.0f;
    Rgb addColor_{0.0f, 0.0f, 0.0f};
    Rgb mulColor_{1.0f, 1.0f, 1.0f};
    bool mulColorSuppressed_ = false;
    std::int32_t chipIndex_ = 0;
    Pair position_{0.0f, 0.0f};
    Pair rotation_{0.0f, 0.0f};
    Pair scale_{1.0f, 1.0f};
    GutColorBytes textColor_{0, 0, 0};
    const MessageKey* lastMessage_ = nullptr;
};

} // namespace tvn::gui
