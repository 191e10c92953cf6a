#!/usr/bin/env bash
# Usage: kag_shrine.sh DVTOOL SAMPLE GOLDEN FORTUNE_GOLDEN
# 19:30 UTC is 04:30 in Tokyo: early morning; the hours 3, 4, 9, 16 and 19
# fall on night, early morning, morning, evening and night. The money
# display shows 0, 500 and 99999999 in 1, 3 and 8 digits with the yen sign
# behind them, and no more than eight digits for 100000000. The easing
# gives 62.5 and 437.5 for a quarter of the time at powers 2 and -2, the
# duration once the time is past, the elapsed time at power 0 and the
# duration (0) for a move of no length instead of dividing by zero.
# Slip values 5 5 3, 1 1 1, 2 2 2 and 9 9 9 give 大吉, 大凶, 凶 and no row.
# With the five shrine scene labels and nothing bought thirteen plaques are
# offered; the grid fills column by column with gaps kept.
# At 09:00 UTC the sample's "jinja.ks" opens on the morning background with
# a first visit's two buttons (the explanation and the way out) and the
# money (1000 yen) in front;
# the picture matches GOLDEN within 4 a channel. fortune.ks, laid loose
# beside the sample's scripts, then draws one fortune there without input:
# the slip with its three slips, the fortune characters and the money after
# the draw, in the result layout, against FORTUNE_GOLDEN. Needs DISPLAY.
# With DRAVEL_UPDATE_GOLDEN=1 the goldens are written instead of compared.
set -euo pipefail
dvtool=$1
sample=$2
golden=$3
fortune_golden=$4
. "$(dirname "$0")/../check.sh"

name=$(TZ=Asia/Tokyo "$dvtool" kag shrine background 2024-01-01T19:30:00Z 2>/dev/null) || fail "background exited $?"
expect "background name" "oMerrow神社(pelora)-(早朝)" "$name"
words=$(TZ=UTC "$dvtool" kag shrine timeword 3 4 9 16 19 2>/dev/null) || fail "timeword exited $?"
expect "time words" "夜 早朝 朝 夕 夜" "$words"
digits=$("$dvtool" kag shrine digits 0 500 99999999 100000000 2>/dev/null | tr '\n' '|') || fail "digits exited $?"
expect "digits" "digits 1 yen 143|digits 3 yen 199|digits 8 yen 339|digits 8 yen 339|" "$digits"
eased=""
for args in "2 250 1000" "-2 250 1000" "2 1500 1000" "0 1500 1000" "3 0 0"; do
  # shellcheck disable=SC2086
  value=$("$dvtool" kag shrine easetime $args 2>/dev/null) || fail "easetime $args exited $?"
  eased="$eased$value "
done
expect "eased times" "62.5 437.5 1000 1500 0 " "$eased"
fortunes=""
for args in "5 5 3" "1 1 1" "2 2 2" "9 9 9"; do
  # shellcheck disable=SC2086
  value=$("$dvtool" kag shrine fortune $args 2>/dev/null) || fail "fortune $args exited $?"
  fortunes="$fortunes$value|"
done
expect "fortunes" "13 大吉|3 大凶|6 凶|27 -|" "$fortunes"
offered=$("$dvtool" kag shrine plaques \
  --labels arcA2-26,arcB-d4-26,houseX-nightstart-15,houseX-nightmap-15,arcD-04 2>/dev/null) || fail "plaques exited $?"
expect "offered" "offered ema01 ema02 ema03 ema10 ema18 ema24 ema27 ema30 ema31 ema32 ema33 ema34 ema39" "$offered"
places=$("$dvtool" kag shrine plaque 0 7 39 2>/dev/null | tr '\n' '|') || fail "plaque exited $?"
expect "places" "ema01 slot 0 at 80 145|ema08 slot 17 at 163 287|ema40 slot 39 at 661 429|" "$places"
if "$dvtool" kag shrine background 2024-02-30T00:00:00Z >/dev/null 2>&1; then
  fail "background took a date that does not exist"
fi

status=0
TZ=UTC "$dvtool" kag shot --data "$sample" --utc 2024-01-01T09:00:00Z --divide 2 --frames 120 --golden "$golden" \
  --tolerance 4 jinja.ks >"$work/out" 2>"$work/log" || status=$?
[ "$status" -eq 0 ] || fail "shot: dvtool exited $status ($(grep -v '^\[zym\]' "$work/log" | tail -n 3))"
if [ "${DRAVEL_UPDATE_GOLDEN:-}" != 1 ]; then
  grep -qx "golden match" "$work/out" || fail "the opening: $(grep '^golden' "$work/out" || echo 'no comparison')"
fi

# The sample's files linked, not copied, with the script beside its own.
cp -rs "$(cd "$sample" && pwd)" "$work/sample"
cp "$(dirname "$0")/fortune.ks" "$work/sample/data/root/data/kag/fortune.ks"
status=0
TZ=UTC "$dvtool" kag shot --data "$work/sample" --utc 2024-01-01T09:00:00Z --divide 2 --frames 150 \
  --golden "$fortune_golden" --tolerance 4 fortune.ks >"$work/out" 2>"$work/log" || status=$?
[ "$status" -eq 0 ] || fail "fortune shot: dvtool exited $status ($(grep -v '^\[zym\]' "$work/log" | tail -n 3))"
if [ "${DRAVEL_UPDATE_GOLDEN:-}" != 1 ]; then
  grep -qx "golden match" "$work/out" || fail "the fortune: $(grep '^golden' "$work/out" || echo 'no comparison')"
fi

[ "$failures" -eq 0 ]
