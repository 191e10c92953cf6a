// A layer's life, names, textures, button frames, mover and draw order.
#include "game/app/krkrz/stage/KAGLayer.h"

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "game/app/krkrz/stage/KAGLayer_local.h"
#include "game/app/krkrz/motion/IMover.h"

namespace mirel::app::krkrz {
namespace {

// A leading digit d puts the layer at (d + 1) x 1000, above the background.
float defaultDrawPriority(const std::string& name)
{
    // "0..." gives 1000 and "9..." gives 10000; any other name, or an empty one, stays at 0.
    if (!name.empty() && name[0] >= '0' && name[0] <= '9') {
        return static_cast<float>((name[0] - '0' + 1) * 1000);
    }
    return 0.0f;
}

} // namespace

KAGLayer::KAGLayer(std::int32_t kind, const char* name, std::int32_t meshArgument)
    : KAGLayerState(kind, name), local_(std::make_unique<KAGLayerLocal>())
{
    // Reads `name_`, not `name`, which may be null.
    z_ = defaultDrawPriority(name_);
    meshes_.push_back(std::make_unique<ComponentMesh>(meshArgument));
}

KAGLayer::~KAGLayer()
{
    // The worker writes into this layer: it must be gone before anything else.
    joinScaler();
    // Done here so that the meshes go before the mover and the load delegates, which the reverse
    // order of members would otherwise destroy first.
    meshes_.clear();
}

void KAGLayer::linkSuccessor(const std::shared_ptr<KAGLayer>& layer)
{
    local_->successor_ = layer;
    local_->linked_ = 1;
}

std::shared_ptr<ComponentTexture> KAGLayer::getTexture(std::int32_t index) const
{
    return meshes_.empty() ? nullptr : meshes_[0]->getTexture(index);
}

std::string KAGLayer::getImageName(std::int32_t index) const
{
    const std::shared_ptr<ComponentTexture> texture = getTexture(index);
    return texture ? texture->name() : std::string();
}

void KAGLayer::setMeshParam(std::int32_t flags)
{
    if (!meshes_.empty()) {
        meshes_[0]->flipMask = flags;
    }
}

std::int32_t KAGLayer::getMeshParam() const
{
    return meshes_.empty() ? 0 : meshes_[0]->flipMask;
}

// The second mesh is made once and then reused; null copies from mesh 0. The returned pointer is
// owned by `meshes_` and dies with `releaseTransitionMesh`.
ComponentMesh* KAGLayer::addTransitionMesh(const ComponentMesh* sourceMesh)
{
    if (meshes_.empty()) {
        return nullptr;
    }
    if (meshes_.size() == 1) {
        meshes_.push_back(std::make_unique<ComponentMesh>(0));
    }
    // A `sourceMesh` from this layer survives the `push_back` above, because the vector moves only
    // the owning pointers and not the meshes.
    const ComponentMesh& source = sourceMesh ? *sourceMesh : *meshes_[0];
    ComponentMesh& second = *meshes_[1];
    // Read before writing: the source may be the second mesh itself.
    const std::shared_ptr<ComponentTexture> texture = source.getTexture(0);
    const std::int32_t flip = source.flipMask;
    second.setTexture(texture, 0);
    second.flipMask = flip;
    second.buildCenteredQuad(0xFFFFFFFFu, 100, false);
    return &second;
}

bool KAGLayer::releaseTransitionMesh()
{
    bool released = false;
    if (meshes_.size() == 2) {
        meshes_[1]->setTexture(nullptr, 0);
        meshes_.pop_back();
        released = true;
    }
    // The dash and its attributes go even when there was no second mesh, so the result speaks for
    // the mesh alone.
    local_->dash_.reset();
    local_->transattrs_.clear();
    return released;
}

// `setButtonState` only stores the state; this puts it on the mesh. State n needs more than n
// frames: with 2 frames, state 2 matches no branch and the mesh keeps the frame it had.
void KAGLayer::applyButtonFrame()
{
    if (meshes_.empty()) {
        return;
    }
    ComponentMesh& mesh = *meshes_[0];
    if (local_->buttonstate_ == 0 && local_->framecount_ > 0) {
        mesh.selectFrame(local_->normalframe_);
    } else if (local_->buttonstate_ == 1 && local_->framecount_ > 1) {
        mesh.selectFrame(local_->hoverframe_);
    } else if (local_->buttonstate_ == 2 && local_->framecount_ > 2) {
        mesh.selectFrame(local_->pressframe_);
    }
}

void KAGLayer::setFrameCount(std::int32_t count)
{
    local_->framecount_ = count;
    if (!meshes_.empty()) {
        meshes_[0]->setupFrames(count);
    }
}

std::int32_t KAGLayer::frameCount() const
{
    return local_->framecount_;
}

void KAGLayer::setAllButtonFrames(std::int32_t frame)
{
    local_->normalframe_ = frame;
    local_->hoverframe_ = frame;
    local_->pressframe_ = frame;
}

void KAGLayer::setButtonFrames(std::int32_t normal, std::int32_t hover, std::int32_t pressed)
{
    local_->normalframe_ = normal;
    local_->hoverframe_ = hover;
    local_->pressframe_ = pressed;
}

bool KAGLayer::setButtonState(std::int32_t state)
{
    // A count of 2 accepts states 0 and 1 and refuses 2; a count of 0 refuses all three. A refusal
    // keeps the former state.
    if (local_->framecount_ <= state) {
        return false;
    }
    local_->buttonstate_ = state;
    return true;
}

void KAGLayer::setButtonLink(std::string target, std::string data)
{
    local_->buttontarget_ = std::move(target);
    local_->buttondata_ = std::move(data);
}

const std::string& KAGLayer::buttonTarget() const
{
    return local_->buttontarget_;
}

const std::string& KAGLayer::buttonData() const
{
    return local_->buttondata_;
}

const KAGLayer::ButtonCallback& KAGLayer::buttonCallback() const
{
    return local_->buttoncallback_;
}

void KAGLayer::setButtonCallback(ButtonCallback callback)
{
    local_->buttoncallback_ = std::move(callback);
}

void KAGLayer::delayBy(std::int32_t milliseconds)
{
    // Replaces the delay rather than adding to it, so a second call does not extend the first.
    local_->delay_ = milliseconds;
}

KAGPoint KAGLayer::drawOffset() const
{
    return {local_->drawoffsetx_, local_->drawoffsety_};
}

void KAGLayer::setMover(std::shared_ptr<IMover> mover, bool start)
{
    // Stored before `apply` runs, so the layer already holds the new mover by then. A null mover
    // simply removes the old one, whatever `start` says.
    mover_ = std::move(mover);
    if (start && mover_) {
        mover_->apply(*this);
    }
}

void KAGLayer::clearMover()
{
    mover_.reset();
}

void KAGLayer::setQuakeExempt(std::uint8_t exempt)
{
    if (!meshes_.empty()) {
        meshes_[0]->uniforms.noQuakeOnce = exempt != 0;
    }
}

bool KAGLayer::isLetterboxUD() const
{
    return name_ == "cinescoU" || name_ == "cinescoD";
}

KAGLayer::DrawOrderKey KAGLayer::drawOrderKey(const std::vector<std::string>& classes) const
{
    // A missing list or entry reads as "", which every name contains.
    const auto contains = [this, &classes](std::size_t index) {
        const std::string_view entry = index < classes.size() ? std::string_view(classes[index]) : std::string_view();
        return storage_.find(entry) != std::string::npos;
    };
    // The entries are tried from 2 down to 0 and the first match wins: with {"a", "b", "c"}, the
    // storage name "xab" matches entry 1 and gets rank 1, not 2. With fewer than three entries,
    // entry 2 reads as "" and every layer gets rank 0.
    std::int32_t rank = 0;
    if (contains(2)) {
        rank = 0;
    } else if (contains(1)) {
        rank = 1;
    } else if (contains(0)) {
        rank = 2;
    }
    // Dropping the fraction lets the rank decide between close layers: z 1000.2 and 1000.9 both
    // become 1000.
    return {std::trunc(z_), rank};
}

} // namespace mirel::app::krkrz
