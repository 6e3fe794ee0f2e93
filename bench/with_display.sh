#!/usr/bin/env bash
# Runs a command where windows can open: on a virtual X display of its own (Xvfb) when there is
# one, else on the display the session has. With neither it exits with 77, which CTest counts as
# skipped; with EMBER_NEED_DISPLAY set (CI) a missing display is a failure instead.
#   bench/with_display.sh COMMAND [ARGS...]
set -euo pipefail

if command -v Xvfb >/dev/null; then
  dir="$(mktemp -d)"
  # -displayfd lets the server take a free display number itself, so runs side by side never
  # race for one; it writes the number once it accepts connections.
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$dir/display" 2>"$dir/log" &
  server=$!
  trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -rf "$dir"' EXIT
  trap 'exit 1' INT TERM
  for _ in $(seq 100); do
    [ -s "$dir/display" ] && break
    if ! kill -0 "$server" 2>/dev/null; then
      echo "Xvfb did not start:" >&2
      cat "$dir/log" >&2
      exit 1
    fi
    sleep 0.1
  done
  if [ ! -s "$dir/display" ]; then
    echo "Xvfb gave no display within 10 s" >&2
    exit 1
  fi
  DISPLAY=":$(head -n 1 "$dir/display")" "$@"
  exit
fi

if [ -n "${DISPLAY:-}" ]; then
  exec "$@"
fi

if [ -n "${EMBER_NEED_DISPLAY:-}" ]; then
  echo "no display: neither Xvfb (package xvfb) nor \$DISPLAY" >&2
  exit 1
fi
echo "skipped: no display (install xvfb, or run under a desktop)"
exit 77
