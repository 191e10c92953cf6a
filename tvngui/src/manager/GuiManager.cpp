// GuiManager: construction, initialization and the two ways it ends
// (terminate and the destructor that terminate reaches).
#include "GuiManager_local.h"

#include "orlet/OlLogger.h"
#include "../component/ButtonComponentNodeData.h"
#include "../component/GaugeComponentNodeData.h"
#include "../component/ScrollbarComponentNodeData.h"
#include "../component/AttachmentListComponentNodeData.h"
#include "../component/ListComponentNodeData.h"
#include "../component/LogComponentNodeData.h"
#include "../component/ScrollviewComponentNodeData.h"
#include "../component/ComponentNodeFactory.h"
#include "../component/GeneralComponentManager.h"
#include "../component/CustomAnimation.h"
#include "../input/GuiCollisionList.h"
#include "tvn/gui/GuiCursor.h"
#include "../flipbook/GuiFlipbookLoader.h"
#include "../input/GuiFocusManager.h"
#include "../font/GuiFontManager.h"
#include "GuiScreenLog.h"
#include "../menu/GuiMenuLoader.h"
#include "../texture/GuiTextureManager.h"
#include "tvn/gui/GuiTouchManager.h"
#include "tvn/gui/GuiTransitionManager.h"
#include "../node/ImageNodeData.h"
#include "../node/MovieNodeData.h"
#include "../node/NineGridNodeData.h"
#include "../node/NodeData.h"
#include "../node/NumericalNodeData.h"
#include "../node/PadImageNodeData.h"
#include "../node/TextNodeData.h"

namespace tvn::gui {
namespace {

// Upper-left 3 × 3 of the colour-matrix modes 1 to 3, row by row: row i gives
// output channel i (r, g, b) from the input r, g, b. Alpha passes through.
constexpr float kModeRows[3][3][3] = {
    {{0.152286f, 1.052583f, -0.204868f}, {0.114503f, 0.786281f, 0.0992216f}, {-0.038820f, -0.048116f, 1.051998f}},
    {{0.367322f, 0.860646f, -0.227968f}, {0.280085f, 0.672501f, 0.047413f}, {-0.011820f, 0.042940f, 0.968881f}},
    {{1.255280f, -0.076749f, -0.178779f}, {-0.078411f, 0.930809f, 0.147602f}, {0.004733f, 0.691367f, 0.303900f}},
};

// The scratch vectors the per-type requests fill most: the 1st to 15th, the
// 17th and the 18th.
constexpr bool kScratchReserved[22] = {true, true, true, true, true,  true, true, true,  true,  true,  true,
                                       true, true, true, true, false, true, true, false, false, false, false};

// Turns row-by-row input into column-by-column storage: row 0, column 1 lands in m[4], and row 1,
// column 2 in m[9]. Starting from identity keeps the fourth row and column neutral.
Matrix4 modeMatrix(const float (&rows)[3][3])
{
    Matrix4 matrix = Matrix4::identity();
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            matrix.m[column * 4 + row] = rows[row][column];
        }
    }
    return matrix;
}

} // namespace

// Out of line: the owned sub-objects are complete only here.
GuiServices::GuiServices() = default;
GuiServices::~GuiServices() = default;

// The conversion to the base class needs the full GuiManager type, which is known here. A null
// manager gives a null result.
GuiServices* servicesOf(GuiManager* manager)
{
    return manager;
}

// First of two stages: what is built here needs no font worker count, and initialize() adds the
// rest. The sub-objects receive *this while this body is still running, so a constructor among
// them must not use a member that is created further down.
GuiManager::GuiManager() : local_(std::make_unique<Local>())
{
    orlet::OlLogger::info("[tvngui] GuiManager()");

    touchManager_ = std::make_unique<GuiTouchManager>(*this);
    focusManager_ = std::make_unique<GuiFocusManager>(*this);
    systemCollisions_ = std::make_unique<GuiCollisionList>(GuiCollisionList::Kind::Dispatch);
    userCollisions_ = std::make_unique<GuiCollisionList>(GuiCollisionList::Kind::User);
    labelTable_ = std::make_unique<GuiLabelTable>(settings_.hashLongNames);
    textureManager_ = std::make_unique<GuiTextureManager>(*this);
    transitionManager_ = std::make_unique<GuiTransitionManager>(*this, *this);
    menuLoader_ = std::make_unique<GuiMenuLoader>(*this);
    componentFactory_ = std::make_unique<ComponentNodeFactory>(*this);
    // The loader gets a plain pointer while componentFactory_ keeps ownership. Replacing the
    // factory means calling this again, or the loader would keep the old address.
    menuLoader_->setComponentFactory(componentFactory_.get());
    customAnimation_ = std::make_unique<CustomAnimation>();
    flipbookLoader_ = std::make_unique<GuiFlipbookLoader>(this);

    projection2D_ = Matrix4::identity();
    projection3D_ = Matrix4::identity();

    // Creates one empty listener list for each index below kEventListenerListCount, so a list can
    // be indexed without being added first.
    eventListeners_.assign(kEventListenerListCount, {});

    languageCode_ = "jp";

    nodeData_ = std::make_unique<NodeData>();
    imageNodeData_ = std::make_unique<ImageNodeData>();
    textNodeData_ = std::make_unique<TextNodeData>();
    padImageNodeData_ = std::make_unique<PadImageNodeData>();
    nineGridNodeData_ = std::make_unique<NineGridNodeData>();
    numericalNodeData_ = std::make_unique<NumericalNodeData>();
    buttonNodeData_ = std::make_unique<ButtonComponentNodeData>();
    gaugeNodeData_ = std::make_unique<GaugeComponentNodeData>();
    scrollbarNodeData_ = std::make_unique<ScrollbarComponentNodeData>();
    scrollviewNodeData_ = std::make_unique<ScrollviewComponentNodeData>();
    listNodeData_ = std::make_unique<ListComponentNodeData>();
    logNodeData_ = std::make_unique<LogComponentNodeData>();
    movieNodeData_ = std::make_unique<MovieNodeData>();
    attachmentListNodeData_ = std::make_unique<AttachmentListComponentNodeData>();

    // These are starting capacities, not limits: a 21st menu or a 41st layer still fits, at the
    // cost of a reallocation.
    local_->menus_.reserve(20);
    local_->layers_.reserve(40);
    for (std::size_t i = 0; i < scratchNodes_.size(); ++i) {
        // The table has 22 entries, so scratchNodes_ must not grow beyond that without extending
        // it. Vectors marked false start without reserved space and grow on demand.
        if (kScratchReserved[i]) {
            scratchNodes_[i].reserve(20);
        }
    }

    saturationMatrix_ = Matrix4::identity();
    // Modes count from 1 but the array from 0, so mode 1 is in modeMatrices_[0]. The array may not
    // have more elements than kModeRows has blocks, which is three.
    for (std::size_t mode = 0; mode < modeMatrices_.size(); ++mode) {
        modeMatrices_[mode] = modeMatrix(kModeRows[mode]);
    }
}

// Releases things in an explicit order instead of leaving it to member declaration order. After
// terminate() several pointers are already null, which is harmless for the resets here. On that
// path reset() runs a second time, without the menu loader, font manager and screen log, so it
// must cope with their absence.
GuiManager::~GuiManager()
{
    orlet::OlLogger::info("[tvngui] ~GuiManager()");
    // Loader threads hold references into the texture table; they must be
    // idle before anything is released.
    textureManager_->waitForLoaders();
    reset();

    componentFactory_.reset();
    nodeData_.reset();
    imageNodeData_.reset();
    textNodeData_.reset();
    padImageNodeData_.reset();
    nineGridNodeData_.reset();
    numericalNodeData_.reset();
    buttonNodeData_.reset();
    gaugeNodeData_.reset();
    scrollbarNodeData_.reset();
    scrollviewNodeData_.reset();
    listNodeData_.reset();
    logNodeData_.reset();
    movieNodeData_.reset();
    attachmentListNodeData_.reset();
    cursor_.reset();
    padChipSheet_.release();

    clickRequests_.clear();
    enterRequests_.clear();
    leaveRequests_.clear();
    monitors_.clear();
    nameList_.clear();
    eventListeners_.clear();
    fontSets_.clear();
    colorSets_.clear();
    // Cleared before the sub-objects below go, so that a destructor among them which looks here
    // finds no callback to call.
    soundCallback_ = nullptr;
    customDrawCallback_ = nullptr;
    imageSizeCallback_ = nullptr;
    effectResolver_ = nullptr;
    effectMessageHandler_ = nullptr;
    local_->residentMenuNames_.clear();
    local_->residentLayerNames_.clear();
    // Layers and menus are dropped while the focus, touch and texture managers still exist, so
    // nodes released here can still reach them.
    local_->layers_.clear();
    local_->menus_.clear();

    // The sub-objects that remain, in the reverse of their creation table.
    customAnimation_.reset();
    focusManager_.reset();
    touchManager_.reset();
    userCollisions_.reset();
    systemCollisions_.reset();
    menuLoader_.reset();
    local_->screenLog_.reset();
    labelTable_.reset();
    transitionManager_.reset();
    componentFiles_.reset();
    fontManager_.reset();
    // Comes last in this sequence, so that the sub-objects released above can still give back
    // textures.
    textureManager_.reset();
}

// Stores a plain pointer without taking ownership. The caller must keep the behavior alive for as
// long as the manager may use it, or set another one first.
void GuiManager::setBehavior(IGuiBehavior* behavior)
{
    local_->behavior_ = behavior;
}

void GuiManager::setSystemRootPath(const std::string& path)
{
    local_->systemRootPath_ = path;
}

// The new object is built before the old one is destroyed, and pointers to the old one become
// invalid. The fresh object knows no menu loader yet, so it is set each time; menuLoader_ must
// therefore still exist.
void GuiManager::replaceComponentFiles()
{
    componentFiles_ = std::make_unique<GeneralComponentManager>(*this);
    componentFiles_->setMenuLoader(menuLoader_.get());
}

// Second stage, after the constructor. Until it runs there is no font manager, component file
// manager or screen log. hashLongNames is read at this moment, so it must have its final value
// before the call. A repeated call replaces all three objects.
void GuiManager::initialize(std::int32_t fontWorkerCount)
{
    fontManager_ = std::make_unique<GuiFontManager>(settings_.hashLongNames, fontWorkerCount);
    replaceComponentFiles();
    local_->screenLog_ = std::make_unique<GuiScreenLog>();
}

// Ends in delete this: the manager must have been created with new, must not be owned by a smart
// pointer, and must not be touched by the caller afterwards.
void GuiManager::terminate()
{
    reset();
    customAnimation_->clear();
    local_->screenLog_.reset();
    // The font manager is absent if initialize() was never called. When present, it is shut down
    // through its own terminate() before it is destroyed.
    if (fontManager_) {
        fontManager_->terminate();
        fontManager_.reset();
    }
    // Needs no null test, as the constructor creates the loader. Its documents are cleared while
    // it is still alive.
    menuLoader_->clearDocuments();
    menuLoader_.reset();
    delete this;
}

} // namespace tvn::gui
