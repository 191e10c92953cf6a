#pragma once
// The save manager of the system menus.
//
// Stand-in: the system menus' save manager plugs in here; the class is the
// one the story's module already uses (game/app/krkrz/standin/KagSaveStandIn.h),
// and SaveloadManager.cpp adds what the game main frame needs of it.
#include "game/app/krkrz/standin/KagSaveStandIn.h"
