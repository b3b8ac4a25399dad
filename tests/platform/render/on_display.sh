#!/usr/bin/env bash
# Runs a window test on the display the suite runs under, or on a virtual display of its own when
# there is none. Many virtual displays started at once (one per screenshot, in a parallel run) can
# race for a display number, and a window then finds another server; one display for all is safe.
set -euo pipefail
if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  exec "$@"
fi
exec xvfb-run -a -s "-screen 0 1280x720x24 -noreset" "$@"
