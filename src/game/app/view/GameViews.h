#pragma once
// The game's view classes, one per screen the view definition names; the
// game main frame's view factory picks them by view name.
#include "game/app/view/FlowchartView.h"
#include "game/app/view/GalleryListViews.h"
#include "game/app/view/MenuViews.h"
#include "game/app/view/StoryViews.h"
#include "game/app/view/ViewBase.h"
#include "game/app/view/WindowViews.h"
