#pragma once
// The menus the story frame embeds beside its overlay (MenuStory) and its
// main menu and player strip (MenuStoryMain.h, MenuStoryPlayer.h): the
// history (MenuHistory.h) and the day timeline (MenuControl.h).
#include "game/app/menu/MenuBase.h"
#include "game/app/menu/MenuControl.h"
#include "game/app/menu/MenuHistory.h"
#include "game/app/menu/MenuStoryMain.h"
#include "game/app/menu/MenuStoryPlayer.h"
