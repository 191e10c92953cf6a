#!/usr/bin/env bash
# Usage: pad_probe.sh PAD_PROBE
# A gamepad's hat, stick dead zone and trigger threshold, a plain joystick's
# product id and axes, and the usage errors.
set -euo pipefail
tool=$1
. "$(dirname "$0")/../check.sh"

expect_run() { # WHAT EXPECTED ARGS...
  local what=$1 expected=$2 out
  shift 2
  out=$("$tool" "$@" 2>"$work/err") || { fail "$what: exited $?: $(cat "$work/err")"; return; }
  expect "$what" "$expected" "$out"
}

# Up and left give POV 31500 and both hat entries; 7849 is on the dead zone's
# edge, so it counts; the trigger counts above 30.
expect_run "outside the dead zone" "$(printf 'pov 31500 x 40617 y 32767\nbuttons 6,14,17')" \
  xinput --dpad up,left --lx 7849 --ly 0 --lt 31
expect_run "inside the dead zone" "$(printf 'pov 65535 x 32768 y 32767\nbuttons -')" \
  xinput --lx 5000 --ly 5000 --lt 30

expect_run "gamepad full" "$(printf 'pov 65535 x 0 y 65535\nbuttons 1,7,9\naxes 4 -1,1,0,0\nproduct A1234567')" \
  xinput --buttons a,start --lx -32768 --ly -32768 --rt 255 --full

# A plain joystick: its own product id, buttons 1-12 only, and as many axes as
# its capabilities name.
expect_run "joystick" "$(printf 'pov 13500 x 0 y 65535\nbuttons 0,11,15,16\naxes 3 -1,1,0\nproduct 054C05C4')" \
  joystick --x 0 --y 65535 --z 32768 --buttons 1,12,13 --pov 13500 --has z,pov \
  --vendor 0x054C --product 0x05C4 --full

for args in "" "gamepad" "xinput --lx" "xinput --lx 32768" "xinput --dpad up,," "xinput --buttons z" \
  "xinput --x 1" "joystick --buttons 33" "joystick --has w" "joystick --vendor 0x10000"; do
  set +e
  # shellcheck disable=SC2086
  "$tool" $args >/dev/null 2>"$work/err"
  status=$?
  set -e
  expect "usage '$args': exit status" 2 "$status"
  grep -q '^usage: pad_probe' "$work/err" || fail "usage '$args': no usage on stderr"
done

[ "$failures" -eq 0 ] && echo "pad_probe: all checks passed"
exit "$failures"
