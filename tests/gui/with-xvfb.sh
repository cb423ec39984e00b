#!/bin/sh
# Run a command on a private, freshly started Xvfb; stop the server afterwards.
# -displayfd makes Xvfb pick a free display and report it when it is ready, so
# concurrent runs (ctest -j) never race for a display number.
# WX_TEST_DISPLAY=:0 runs on an existing server instead (to watch tests).
# Quiet, deterministic GTK: X11 only, no accessibility bus, no dconf/D-Bus.
export GDK_BACKEND=x11 NO_AT_BRIDGE=1 GSETTINGS_BACKEND=memory
unset WAYLAND_DISPLAY
if [ -n "${WX_TEST_DISPLAY:-}" ]; then DISPLAY=$WX_TEST_DISPLAY exec "$@"; fi
command -v Xvfb >/dev/null || { echo "with-xvfb.sh: Xvfb not installed (apt-get install xvfb)" >&2; exit 2; }
# 1920 x 1200: the main window opens wider than 1280 pixels.
dir=$(mktemp -d) || exit 2
Xvfb -displayfd 3 -screen 0 1920x1200x24 -nolisten tcp 3>"$dir/display" 2>"$dir/xvfb.log" &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null; rm -rf "$dir"' EXIT
trap 'exit 143' TERM INT
i=0
while ! grep -q . "$dir/display" 2>/dev/null; do
  i=$((i + 1))
  if [ $i -gt 200 ] || ! kill -0 $xvfb 2>/dev/null; then
    echo "with-xvfb.sh: Xvfb did not start:" >&2; cat "$dir/xvfb.log" >&2; rm -rf "$dir"; exit 2
  fi
  sleep 0.05
done
DISPLAY=:$(head -n1 "$dir/display"); export DISPLAY
"$@"
