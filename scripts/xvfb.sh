# Sourced by scripts that need one X display for a whole run.
# start_xvfb: starts Xvfb on a free display chosen by the server itself
# (-displayfd avoids the races of guessing a number) and exports DISPLAY.
# The server's own key repeat starts only after a minute: tests that hold a
# key measure the player's repeat timing, and a loaded machine must not let
# the server's repeat events (release, press) slip in between.
# -noreset: by default the server resets whenever its last client leaves, and
# a test connecting during that reset fails to open the display.
# stop_xvfb: stops it again.

start_xvfb() {
  local fd_file
  fd_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset -ardelay 60000 3>"$fd_file" 2>/dev/null &
  XVFB_PID=$!
  local waited=0
  until [ -s "$fd_file" ] && grep -q $'\n' "$fd_file" 2>/dev/null; do
    if ! kill -0 "$XVFB_PID" 2>/dev/null || [ "$waited" -ge 100 ]; then
      echo "xvfb: the X server did not start within 10 s" >&2
      rm -f "$fd_file"
      return 1
    fi
    sleep 0.1
    waited=$((waited + 1))
  done
  export DISPLAY=":$(head -n1 "$fd_file")"
  rm -f "$fd_file"
}

stop_xvfb() {
  if [ -n "${XVFB_PID:-}" ]; then
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
    XVFB_PID=
  fi
}
