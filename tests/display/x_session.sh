# A real X display for the course: Xvfb with the openbox window manager, and
# helpers that drive windows with real input events through the X server.
# Sourced by the display tests and measurements; needs xvfb, openbox, xdotool
# and x11-utils (scripts/install-deps.sh installs them).
#
#   start_x_session DIR        starts both, exports DISPLAY, remembers DIR
#   stop_x_session             ends them
#   window_of TITLE [SECONDS]  the id of the visible window with exactly that title (waits)
#   client_origin WIN          "X Y" of the window's client area on the screen
#   click WIN X Y              a left click at client coordinates of the window
#   pixel X Y                  the colour of a screen pixel as "R,G,B"

start_x_session() {
  x_dir=$1
  mkdir -p "$x_dir"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$x_dir/display" 2>"$x_dir/xvfb.log" &
  x_server=$!
  local i
  for i in $(seq 100); do
    [ -s "$x_dir/display" ] && break
    sleep 0.05
  done
  export DISPLAY=":$(head -1 "$x_dir/display")"
  openbox --sm-disable >"$x_dir/openbox.log" 2>&1 &
  x_wm=$!
  # The window manager is up when it names itself on the root window.
  for i in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    sleep 0.05
  done
  echo "no window manager came up" >&2
  return 1
}

stop_x_session() {
  [ -n "${x_wm:-}" ] && kill "$x_wm" 2>/dev/null
  [ -n "${x_server:-}" ] && kill "$x_server" 2>/dev/null
  wait "${x_wm:-}" "${x_server:-}" 2>/dev/null
  x_wm="" x_server=""
}

window_of() {
  local title=$1 seconds=${2:-10} i id
  for i in $(seq $((seconds * 20))); do
    id=$(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null | head -1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.05
  done
  return 1
}

client_origin() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} END {print x, y}'
}

click() {
  xdotool mousemove --window "$1" "$2" "$3" click 1
}

pixel() {
  import -window root -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null |
    sed -n 's/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1,\2,\3/p' | head -1
}
