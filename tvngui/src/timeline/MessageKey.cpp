// Message keys: reading, copying, resolving their effect and firing.
#include <array>
#include <charconv>
#include <cstring>

#include "orlet/OlLogger.h"
#include "AnimationNodeKeys.h"
#include "AnimationTrack.h"
#include "GuiEffectLoader.h"
#include "tvn/gui/GuiServices.h"
#include "tvn/gui/GuiNode.h"
#include "../gut/GutDocument.h"
#include "tvn/gui/NodeTimeLine.h"
#include "NodeTimeLineListeners.h"
#include "tvn/gui/WidgetTransform.h"

#include "TimeLineNames.h"

namespace tvn::gui {
namespace {

// The whole text as a signed 32-bit decimal number. An empty text is a
// missing value (0); anything else that is no such number reads as 0 with a
// warning, since triggers come from layout data and the host's resolver.
std::int32_t readTrigger(const char* text, const char* what)
{
    if (text == nullptr || text[0] == '\0') {
        return 0;
    }
    const char* end = text + std::strlen(text);
    std::int32_t value = 0;
    const auto [stop, error] = std::from_chars(text, end, value);
    // The whole text must be used up: "12a" stops early, while " 12" and "+5" fail at once because
    // from_chars skips neither blanks nor a plus sign. A number too large for 32 bits sets
    // `error`.
    if (error != std::errc() || stop != end) {
        orlet::OlLogger::warn("[tvngui] %s is not a 32-bit decimal number : %s", what, text);
        return 0;
    }
    return value;
}

// A binary layout may store the number itself rather than its text.
std::int32_t readTrigger(const GutElement& element, const char* what)
{
    const char* text = element.getText();
    return text != nullptr ? readTrigger(text, what) : element.getInt(0);
}

// For keys made from templates. A negative start trigger marks a stop, the same rule load()
// applies after reading its triggers.
MessageCategory categoryOf(const orlet::OlQID& type, std::int32_t startTrigger)
{
    if (type == orlet::OlQID("Anime")) {
        return MessageCategory::Anime;
    }
    if (type == orlet::OlQID("System")) {
        return MessageCategory::System;
    }
    if (type == orlet::OlQID("Effect")) {
        return startTrigger < 0 ? MessageCategory::EffectStop : MessageCategory::Effect;
    }
    return MessageCategory::None;
}

bool isEffect(MessageCategory category)
{
    return category == MessageCategory::Effect || category == MessageCategory::EffectStop;
}

} // namespace

// Positive offsets mean the node lies left of or above the screen's centre. On a 1280 × 720 screen
// at widget scale 1, a node centred at (190, 180) gets x = (640 − 190) / 90 = 5 and y = (360 −
// 180) / 90 = 2. Without a manager the screen size counts as 0 × 0.
GuiEffectPlacement effectPlacement(const GuiNode& node, const GuiServices* manager)
{
    const IGuiNode::Rect& bounds = node.getScreenBounds();
    const float centerX = (bounds[0] + bounds[2]) * 0.5f;
    const float centerY = (bounds[1] + bounds[3]) * 0.5f;
    std::array<std::int32_t, 2> screen{0, 0};
    if (manager != nullptr) {
        screen = manager->getWidgetScreenValues().screenSize;
    }
    const auto screenWidth = static_cast<float>(screen[0]);
    const auto screenHeight = static_cast<float>(screen[1]);
    // 90 screen pixels make one effect unit at the widget's design scale.
    const float unit = 90.0f * node.getWidgetScale();
    GuiEffectPlacement placement;
    placement.scaleX = node.getScale()[0];
    placement.scaleY = node.getScale()[1];
    placement.x = (screenWidth * 0.5f - centerX) / unit;
    placement.y = (screenHeight * 0.5f - centerY) / unit;
    return placement;
}

void MessageKey::load(const GutElement& element, const KeyLoadContext& context)
{
    const GutElement* frame = AnimationKey::load(element, context);
    if (frame == nullptr) {
        return;
    }
    if (const GutElement* value = frame->findNextSibling(timeline::kMessageType)) {
        // Category and type name are set as a pair: the category steers this class, the name is
        // what listeners receive.
        switch (value->getValueKey()) {
        case timeline::kAnime:
            category_ = MessageCategory::Anime;
            messageType_ = orlet::OlQID("Anime");
            break;
        case timeline::kSystem:
            category_ = MessageCategory::System;
            messageType_ = orlet::OlQID("System");
            break;
        case timeline::kEffect:
            category_ = MessageCategory::Effect;
            messageType_ = orlet::OlQID("Effect");
            break;
        default:
            break;
        }
    }
    if (const GutElement* value = frame->findNextSibling(timeline::kMessage)) {
        label_ = value->getString();
    }
    if (const GutElement* value = frame->findNextSibling(timeline::kFilePath)) {
        filePath_ = value->getString();
    }
    if (const GutElement* value = frame->findNextSibling(timeline::kAutoKill)) {
        autoKill_ = value->getBool(false);
    }
    if (category_ == MessageCategory::Effect) {
        if (const GutElement* value = frame->findNextSibling(timeline::kExtraData1)) {
            startTrigger_ = readTrigger(*value, "ExtraData1");
        }
        if (const GutElement* value = frame->findNextSibling(timeline::kExtraData2)) {
            endTrigger_ = readTrigger(*value, "ExtraData2");
        }
        // Only possible once the trigger is read: −1 turns the key into a stop. messageType_ stays
        // "Effect", so listeners see the same type for start and stop.
        if (startTrigger_ < 0) {
            category_ = MessageCategory::EffectStop;
        }
    }
    // Comes last because it needs the category, label and file path. It also needs the track,
    // which KeyTrack::load() sets before it loads the key.
    resolveEffect();
}

void MessageKey::copy(const MessageKey& source, AnimationTrack* owner)
{
    messageType_ = source.messageType_;
    category_ = source.category_;
    label_ = source.label_;
    startTrigger_ = source.startTrigger_;
    endTrigger_ = source.endTrigger_;
    // The copy shares the effect object instead of loading it again. The delivered and playing
    // marks are not carried over.
    effect_ = source.effect_;
    autoKill_ = source.autoKill_;
    // Must precede getTimeLine(), which finds the timeline through the track.
    AnimationKey::copy(source, owner);
    NodeTimeLine* timeLine = getTimeLine();
    if (effect_ != nullptr && timeLine != nullptr) {
        // The effect is shared, so this binding replaces the one made for the source's node too.
        // When several keys hold effects, the last one copied becomes the timeline's current
        // effect.
        effect_->bindNode(timeLine->getNode());
        timeLine->setCurrentEffect(effect_);
    }
}

void MessageKey::initFrom(const Template& source, AnimationTrack* owner)
{
    AnimationKey::initFrom(source, owner);
    messageType_ = source.messageType;
    label_ = source.label;
    startTrigger_ = source.startTrigger;
    endTrigger_ = source.endTrigger;
    // Derived from the type and start trigger set above, and needed by resolveEffect() below.
    category_ = categoryOf(messageType_, startTrigger_);
    resolveEffect();
}

NodeTimeLine* MessageKey::getTimeLine() const
{
    return track != nullptr ? track->getOwner() : nullptr;
}

// A timeline has one current effect. The first key that obtains one stores it there, and later
// effect keys reuse it whatever their label says, so a stop key acts on the object a start key
// started.
void MessageKey::resolveEffect()
{
    NodeTimeLine* timeLine = getTimeLine();
    if (!isEffect(category_) || label_.empty() || timeLine == nullptr) {
        return;
    }
    GuiServices* manager = getGuiManager();
    if (timeLine->getCurrentEffect() != nullptr) {
        effect_ = timeLine->getCurrentEffect();
        orlet::OlLogger::debug("[tvngui] get effect");
    } else {
        std::string path = label_;
        // Local values, so the resolver's answer does not alter the key's own triggers. A negative
        // start, the mark of a stop, counts as 0 here.
        std::int32_t startTrigger = startTrigger_ < 0 ? 0 : startTrigger_;
        std::int32_t endTrigger = endTrigger_;
        bool resolved = false;
        if (manager != nullptr) {
            if (const GuiEffectResolver resolver = manager->getEffectResolver()) {
                std::string start;
                std::string end;
                resolved = resolver(label_.c_str(), path, start, end);
                if (resolved) {
                    startTrigger = readTrigger(start.c_str(), "startTrigger");
                    endTrigger = readTrigger(end.c_str(), "endTrigger");
                } else {
                    // The resolver is given `path` itself to write to, so a refusal puts the label
                    // back.
                    path = label_;
                }
            }
        }
        // In preview an unresolved label that is no effect file gives way to the key's file path:
        // label "glow" with file path "fx/glow.vfxb" loads the latter, while label "glow.vfxb" is
        // kept.
        if (!resolved && manager != nullptr && manager->isPreviewMode() && path.find(".vfxb") == std::string::npos &&
            !filePath_.empty()) {
            path = filePath_;
        }
        orlet::OlLogger::debug("[tvngui] load effect label : %s path : %s startTrigger : %d endTrigger : %d",
                               label_.c_str(), path.c_str(), startTrigger, endTrigger);
        effect_ = GuiEffectLoader::load(path.c_str());
        // With null the timeline's current effect stays unset, and the next effect key tries a
        // load of its own.
        if (effect_ != nullptr) {
            effect_->bindNode(timeLine->getNode());
            timeLine->setCurrentEffect(effect_);
        }
    }
    // Reached for a reused, a loaded and a failed effect alike, but not when the key was turned
    // away at the top.
    if (manager != nullptr) {
        manager->markEffectsUsed();
    }
}

void MessageKey::fire(GuiNode* node, float now)
{
    // Written as a negated equality so that NaN also returns.
    if (!(now == time)) {
        return;
    }
    const NodeTimeLine* timeLine = getTimeLine();
    // Sent before any effect test, so listeners hear of each fired key, even one without an effect
    // or one whose effect the handler below refuses.
    if (timeLine != nullptr && timeLine->getListeners() != nullptr) {
        timeLine->getListeners()->sendMessage(node, messageType_, label_.c_str());
    }
    if (effect_ == nullptr || !isEffect(category_)) {
        return;
    }
    const bool start = category_ == MessageCategory::Effect;
    GuiServices* manager = getGuiManager();
    if (manager != nullptr) {
        if (const GuiEffectMessageHandler handler = manager->getEffectMessageHandler()) {
            // An answer of false keeps the effect from being started or stopped.
            if (!handler(label_.c_str(), start)) {
                return;
            }
        }
    }
    // Without a node the effect gets scale 1 and no offset.
    const GuiEffectPlacement placement = node != nullptr ? effectPlacement(*node, manager) : GuiEffectPlacement{};
    if (start) {
        effect_->start(placement);
    } else {
        effect_->stop(placement);
    }
}

// Acts only on an effect that checkEffect() has seen running, and does not ask the message handler
// that fire() consults.
void MessageKey::stopEffect(GuiNode* node)
{
    if (!effectPlaying_) {
        return;
    }
    // Cleared before the tests below, so the mark goes even when the manager or node is null, and
    // a second call does nothing.
    effectPlaying_ = false;
    GuiServices* manager = getGuiManager();
    if (effect_ != nullptr && manager != nullptr && node != nullptr) {
        effect_->stop(effectPlacement(*node, manager));
    }
}

// Only sets the mark; stopEffect() clears it. An effect that ends by itself therefore still gets
// one stop call later. Start keys that share one running effect each note it, while stop keys
// never do.
void MessageKey::checkEffect(GuiNode* /*node*/)
{
    if (category_ == MessageCategory::Effect && effect_ != nullptr && effect_->isRunning()) {
        effectPlaying_ = true;
    }
}

} // namespace tvn::gui
