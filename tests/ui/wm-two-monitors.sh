#!/bin/bash
# Runs a command on a virtual X display of two monitors side by side ("links" and
# "beamer", 1280x800 each, RandR monitors of one Xvfb screen) under the openbox window
# manager, as on a desktop with a projector. Exits 77 (skipped) where Xvfb, openbox or
# xrandr (or xprop) is not installed.
set -u
for tool in Xvfb openbox xrandr xprop; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed: skipped"; exit 77; }
done
work=$(mktemp -d)
wmpid=""
# -noreset: the monitors stay while no client is connected.
Xvfb -displayfd 5 -screen 0 2560x800x24 -nolisten tcp -noreset 5>"$work/display" \
  >"$work/xvfb.log" 2>&1 &
xpid=$!
trap 'kill $wmpid $xpid 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"
xrandr --setmonitor links 1280/338x800/211+0+0 none
xrandr --setmonitor beamer 1280/338x800/211+1280+0 none
openbox --sm-disable >"$work/openbox.log" 2>&1 &
wmpid=$!
# The window manager is up once it names itself on the root window.
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.05
done
QT_QPA_PLATFORM=xcb "$@"
