# Sourced: start_xvfb [FBDIR] starts a private Xvfb server (1024x768, depth
# 24), exports DISPLAY for it and sets XVFB to its pid. With FBDIR the
# screen is also kept there as a file (Xvfb_screen0) for screenshots.
# Returns 1 when the server has not come up within five seconds.
# -noreset: by default the server resets when its last client leaves, and a
# client connecting during the reset is refused ("Can't open display"); the
# tests open and close connections all the time, so a reset must not happen.
start_xvfb() {
  local num=$((90 + RANDOM % 130))
  while [[ -e /tmp/.X11-unix/X$num || -e /tmp/.X$num-lock ]]; do num=$((num + 1)); done
  Xvfb ":$num" -screen 0 1024x768x24 ${1:+-fbdir "$1"} -nolisten tcp -noreset >/dev/null 2>&1 &
  XVFB=$!
  for _ in $(seq 1 50); do
    [[ -e /tmp/.X11-unix/X$num ]] && break
    sleep 0.1
  done
  if [[ ! -e /tmp/.X11-unix/X$num ]]; then
    echo "Xvfb did not start on :$num" >&2
    return 1
  fi
  export DISPLAY=":$num"
}
