#!/usr/bin/env bash
# The window program in a real X window: started under Xvfb, driven with xdotool (moves, clicks,
# typing, keys), its window captured with xwd and compared pixel for pixel with the headless
# runner given the same input. The clock (row 2, columns 72 to 79) is cropped out of both.
# Also: without a display the program says so in one line and exits with status 1.
# Usage: window.test.sh BUILD_DIR. Exit 77 (skipped) when the window program is not built or
# Xvfb cannot start.
set -euo pipefail

build=$(cd "${1:?usage: window.test.sh BUILD_DIR}" && pwd)
varn=$build/varn
headless=$build/varn-headless

skip() {
  echo "skipped: $*"
  exit 77
}
# On failure the inputs, captures and logs are kept in BUILD_DIR/window-test.
fail() {
  echo "FAIL: $*" >&2
  if [[ -n ${work:-} ]]; then
    rm -rf "$build/window-test"
    cp -r "$work" "$build/window-test" 2>/dev/null && echo "(kept in $build/window-test)" >&2
  fi
  exit 1
}

[[ -x $varn ]] || skip "$varn is not built (configured with VARN_WINDOW=OFF)"
[[ -x $headless ]] || fail "$headless is missing"

work=$(mktemp -d)
xvfb_pid=""
varn_pid=""
cleanup() {
  [[ -n $varn_pid ]] && kill "$varn_pid" 2>/dev/null
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# --- Without a display -----------------------------------------------------------------------
status=0
(cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 "$varn") \
  >"$work/nodisplay.out" 2>"$work/nodisplay.err" || status=$?
[[ $status -eq 1 ]] || fail "without a display the exit status was $status, not 1"
[[ $(wc -l <"$work/nodisplay.err") -eq 1 ]] && grep -q 'needs a graphical display' \
  "$work/nodisplay.err" || fail "without a display stderr was: $(cat "$work/nodisplay.err")"
echo "ok: without a display: $(cat "$work/nodisplay.err")"

# --- A real window under Xvfb -----------------------------------------------------------------
command -v Xvfb >/dev/null || skip "Xvfb is not installed (scripts/setup.sh installs it)"
for tool in xdotool xwd convert compare identify; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup.sh installs it)"
done

# Xvfb picks a free display itself and writes its number once it accepts clients.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [[ -s $work/display ]] && break
  kill -0 "$xvfb_pid" 2>/dev/null || break
  sleep 0.05
done
[[ -s $work/display ]] || skip "Xvfb could not start: $(tail -n 1 "$work/xvfb.log")"
export DISPLAY=:$(head -n 1 "$work/display")

mkdir "$work/window" "$work/headless"
(cd "$work/window" && exec "$varn") 2>"$work/varn.err" &
varn_pid=$!
wid=$(timeout 10 xdotool search --sync --name '^VARN$' | head -n 1) ||
  fail "no window named VARN appeared: $(cat "$work/varn.err")"
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$wid")"
window_x=$X window_y=$Y scale=$((WIDTH / 640))
# Page pixel to window pixel, at the middle of the scaled pixel.
at() { echo $(($1 * scale + scale / 2)) $(($2 * scale + scale / 2)); }

# Each input is given to the window and written to the headless script, which then runs on
# far enough for the program to have acted on it.
script=$work/headless/input.txt
echo "step" >"$script"
settle() { sleep 0.3; }
move() {
  xdotool mousemove --window "$wid" $(at "$1" "$2")
  settle
  printf 'mouse %s %s\nstep 3\n' "$1" "$2" >>"$script"
}
click() {
  xdotool mousemove --window "$wid" $(at "$1" "$2")
  sleep 0.1
  xdotool click 1
  settle
  printf 'click %s %s\nstep 3\n' "$1" "$2" >>"$script"
}
right_click() {
  xdotool mousemove --window "$wid" $(at "$1" "$2")
  sleep 0.1
  xdotool click 3
  settle
  printf 'mouse %s %s\npress right\nstep\nrelease right\nstep 3\n' "$1" "$2" >>"$script"
}
typed() {
  xdotool type --delay 40 "$1"
  settle
  printf 'type %s\nstep 3\n' "$1" >>"$script"
}
# key XDOTOOL_NAME HEADLESS_NAME
key() {
  xdotool key "$1"
  settle
  printf 'key %s\nstep 3\n' "$2" >>"$script"
}

xdotool windowfocus "$wid"
click 100 70 # participant list row 1: name entry
typed Anna
key Return Enter
click 100 94 # row 2
typed Bernd
key Return Enter
click 100 118 # row 3: a typo mended, a Tab that name entry ignores
typed Carlx
key BackSpace Backspace
typed a
key Tab Tab
key KP_Enter Enter
click 100 142 # row 4, ended with Esc, which keeps the name
typed Dora
key Escape Esc
key KP_Down Down # slide system, from the keypad with Num Lock off
typed 2       # round 2
right_click 100 300 # round 3, on release
key Return Enter    # the draw of round 3

# DATEI SPEICHERN: the message is presented before the pause; captured during it. The headless
# runner's pause is a stop at which its script takes the same shot.
xdotool mousemove --window "$wid" $(at 100 15)
sleep 0.1
xdotool click 1
sleep 0.3
xwd -id "$wid" -silent >"$work/pause.xwd"
sleep 1.5
printf 'click 100 15\nshot %s\nstep 3\n' "$work/headless-pause.png" >>"$script"

click 160 15 # NEU: the list emptied
click 25 15  # DATEI LADEN: the names back from the saved draw
move 400 200        # over the pairing area
key Up Up           # round system
key Return Enter    # moves the pointer to (16, 35) first, then draws

# The pointer was warped to page pixel (16, 35) of the window.
eval "$(xdotool getmouselocation --shell)"
pointer_x=$(((X - window_x) / scale)) pointer_y=$(((Y - window_y) / scale))
[[ $pointer_x -eq 16 && $pointer_y -eq 35 ]] ||
  fail "after Enter over the pairing area the pointer is at ($pointer_x, $pointer_y), not (16, 35)"

xwd -id "$wid" -silent >"$work/end.xwd"
printf 'shot %s\n' "$work/headless-end.png" >>"$script"
(cd "$work/headless" && "$headless" input.txt) || fail "the headless run failed"
for file in SAVEVARN.PXR VARN.PXR; do
  cmp -s "$work/window/$file" "$work/headless/$file" ||
    fail "$file written by the window program differs from the headless run's"
done

# Esc ends the window program at once, with status 0.
key Escape Esc
for _ in $(seq 50); do
  kill -0 "$varn_pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$varn_pid" 2>/dev/null && fail "Esc did not end the window program"
status=0
wait "$varn_pid" || status=$?
varn_pid=""
[[ $status -eq 0 ]] || fail "the window program ended with status $status: $(cat "$work/varn.err")"

# Closing the window ends the program at once, also while name entry waits for a key. The
# close is what a window manager sends when the close button is clicked.
cat >"$work/close_window.cpp" <<'CPP'
#include <X11/Xlib.h>
#include <cstdlib>
int main(int, char** argv) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return 2;
  const Window window = std::strtoul(argv[1], nullptr, 0);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  XCloseDisplay(display);
  return 0;
}
CPP
g++ -o "$work/close_window" "$work/close_window.cpp" -lX11 || fail "cannot build the close helper"
(cd "$work/window" && exec "$varn") 2>"$work/varn.err" &
varn_pid=$!
wid=$(timeout 10 xdotool search --sync --name '^VARN$' | head -n 1) ||
  fail "no window named VARN appeared the second time: $(cat "$work/varn.err")"
sleep 0.5
xdotool mousemove --window "$wid" $(at 100 70) click 1
sleep 0.3
"$work/close_window" "$wid"
for _ in $(seq 20); do
  kill -0 "$varn_pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$varn_pid" 2>/dev/null && fail "closing the window did not end the program within 2 s"
status=0
wait "$varn_pid" || status=$?
varn_pid=""
[[ $status -eq 0 ]] || fail "after the window was closed the status was $status: $(cat "$work/varn.err")"
echo "ok: closing the window during name entry ends the program"

# compare_page NAME: the capture NAME.xwd against headless-NAME.png. The window is at a whole
# scale factor and is sampled back to page pixels; the clock is blanked in both.
compare_page() {
  local width height differing clock="rectangle 568,8,631,15"
  convert "xwd:$work/$1.xwd" "png:$work/$1-window.png"
  read -r width height < <(identify -format '%w %h\n' "$work/$1-window.png")
  ((width % 640 == 0 && height == width / 640 * 480)) ||
    fail "the window is ${width}x${height}, not a whole multiple of 640x480"
  convert "$work/$1-window.png" -sample '640x480!' -fill black -draw "$clock" \
    -type TrueColor "png24:$work/$1-got.png"
  convert "$work/headless-$1.png" -fill black -draw "$clock" -type TrueColor \
    "png24:$work/$1-want.png"
  differing=$(compare -metric AE "$work/$1-got.png" "$work/$1-want.png" "$work/$1-diff.png" \
    2>&1) || true
  [[ $differing == 0 ]] || fail "$1: the window differs from the headless page in $differing pixels"
  echo "ok: $1: the window shows the headless page pixel for pixel (${width}x${height})"
}
compare_page pause
compare_page end
