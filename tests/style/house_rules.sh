#!/bin/sh
# The house's one-way rules that a grep can hold: the KAG runtime, the
# menus, views, tools and game data never climb into the game frames, the
# runtime's rooms include downward only, its compiler switches on named
# command types, the GUI library keeps a small face whose headers never
# reach into its private folders, and the game's lower rooms include only
# the rooms below them.
# Usage: house_rules.sh <source root>
set -u
root=$1
cd "$root" || exit 2
fail=0

frame_includes=$(git grep -n '#include "game/app/frame/' -- src/game/app/krkrz)
if [ -n "$frame_includes" ]; then
    echo "the KAG runtime includes game frame headers:"; echo "$frame_includes"; fail=1
fi

# The rooms below the game frame reach it through the face it installs
# (services/GameFrameServices.h), never through its headers.
for room in menu view tool gamedata story services; do
    upward=$(git grep -n '#include "game/app/frame/' -- "src/game/app/$room")
    if [ -n "$upward" ]; then
        echo "src/game/app/$room/ includes game frame headers:"; echo "$upward"; fail=1
    fi
done

# The game rooms above the runtime answer it through faces it declares
# (the backlog through `KagBacklog`, the timeline recorder through
# `KagRecorder`, the menus' windows through `KagWindows`); the runtime never
# includes them.
for client in fw tool menu; do
    client_includes=$(git grep -n "#include \"game/app/$client/" -- src/game/app/krkrz)
    if [ -n "$client_includes" ]; then
        echo "the KAG runtime includes game $client/ headers:"; echo "$client_includes"; fail=1
    fi
done

# The runtime's rooms stand in floors, listed from the bottom: a room includes
# its own and lower rooms only.
kag_floors="base Renderer motion stage compile standin text transition module tags"
above=$kag_floors
for room in $kag_floors; do
    above=${above#*"$room"}
    for higher in $above; do
        upward=$(git grep -n "#include \"game/app/krkrz/$higher/" -- "src/game/app/krkrz/$room")
        if [ -n "$upward" ]; then
            echo "the KAG room $room/ includes $higher/ above it:"; echo "$upward"; fail=1
        fi
    done
done

# The game's lower rooms, each with the game rooms it may include: the rest
# of src/game/app stands above them.
below_check() {
    room=$1; shift
    for other in $(git grep -h -o '#include "game/app/[a-z]*/' -- "src/game/app/$room" |
                   sed 's|.*game/app/||; s|/$||' | sort -u); do
        case " $room $* " in
        *" $other "*) ;;
        *) echo "the game room $room/ includes $other/ above it:"
           git grep -n "#include \"game/app/$other/" -- "src/game/app/$room"; fail=1 ;;
        esac
    done
}
below_check util
below_check math
below_check input
below_check text util math
below_check loader util math input text
# gamedata/ still reaches into the KAG runtime, but never into the reader's
# day list above it.
day_list=$(git grep -n '#include "game/app/timeline/' -- src/game/app/gamedata)
if [ -n "$day_list" ]; then
    echo "the game room gamedata/ includes timeline/ above it:"; echo "$day_list"; fail=1
fi
below_check debug util math input text gamedata loader
# The views stand below the menus: they ask them through view/MenuCalls.h.
below_check view util math input text gamedata services

# Command types are KagCommandType values; a bare number beside a command
# type comment is the old form coming back.
bare_types=$(git grep -n -E 'case [0-9]+: *// *[a-z_]' -- src/game/app/krkrz/compile)
if [ -n "$bare_types" ]; then
    echo "bare command-type cases:"; echo "$bare_types"; fail=1
fi

public=$(ls tvngui/include/tvn/gui | wc -l)
if [ "$public" -gt 60 ]; then
    echo "tvngui/include/tvn/gui holds $public headers (at most 60)"; fail=1
fi

private_from_public=$(git grep -n -E '#include "\.\.?/' -- tvngui/include)
if [ -n "$private_from_public" ]; then
    echo "public GUI headers include private ones:"; echo "$private_from_public"; fail=1
fi

manager_users=$(git grep -l '#include "tvn/gui/GuiManager.h"' -- tvngui/src | wc -l)
if [ "$manager_users" -ge 30 ]; then
    echo "$manager_users GUI library sources include GuiManager.h (fewer than 30)"; fail=1
fi

[ "$fail" -eq 0 ] && echo "house rules hold"
exit "$fail"
