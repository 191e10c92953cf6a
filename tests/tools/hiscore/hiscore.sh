#!/usr/bin/env bash
# Usage: hiscore.sh DVTOOL
# An unlock mapped to an id of the local store is stored in
# E/localstore/.achievements and cached; once cached, it answers from the
# cache without the store. A label mapped only to another store's id is not
# found. Cloud files: the quota refuses a larger file, a file within it is
# kept byte for byte, and a name outside the folder writes nothing.
set -euo pipefail
dvtool=$1
. "$(dirname "$0")/../check.sh"
data="$work/D"
store="$data/data/localstore"
mkdir -p "$data/data/root/data"
printf 'achievement {\n\tachievement_0001: ACH_0001\n\tachievement_0002: ACH0002\n}\n' \
  >"$data/data/root/data/hiscore.conf"
config="$work/dravel.config"
settings='dravel {\n\tlocal_store_platform: local\n\tlocal_store_app_id: 7\n\tlocal_store_player_id: 42\n'
printf "$settings}\n" >"$config"
hiscore() { "$dvtool" hiscore --config "$config" --data "$data" "$@" 2>"$work/log"; }

expect "first unlock" "achievement_0001 1" "$(hiscore unlock achievement_0001)"
grep -qx ACH_0001 "$store/.achievements" || fail ".achievements lacks ACH_0001"
rm "$store/.achievements"
expect "cached unlock" "achievement_0001 1" "$(hiscore unlock achievement_0001)"
[ ! -e "$store/.achievements" ] || fail "the cached unlock asked the store"
expect "other store's id" "achievement_0002 0" "$(hiscore unlock achievement_0002)"
grep -qF '*ERROR* : platform achievementid not found <achievement_0002>!' "$work/log" || fail "no not-found line"

printf "$settings\tlocal_store_quota: 50\n}\n" >"$config"
head -c 51 /dev/zero | tr '\0' a >"$work/51"
head -c 50 /dev/zero | tr '\0' b >"$work/50"
if hiscore cloud-save slot.bin "$work/51"; then fail "51 bytes within a 50-byte quota"; fi
grep -qF 'saveToCloud: Storage size over! max 50 bytes' "$work/log" || fail "no quota line"
[ ! -e "$store/slot.bin" ] || fail "a refused file was written"
hiscore cloud-save slot.bin "$work/50" || fail "50 bytes refused"
cmp -s "$work/50" "$store/slot.bin" || fail "slot.bin differs"
if hiscore cloud-save ../x "$work/50"; then fail "../x accepted"; fi
[ ! -e "$data/data/x" ] || fail "../x was written"

[ "$failures" -eq 0 ]
