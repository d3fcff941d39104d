#!/bin/sh
# Installs what is missing, builds, and starts Quillet on FILE (or on the shipped sample).
set -e
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/build.sh build
file="${1:-examples/sample.gif}"
if [ -z "$DISPLAY" ] && [ -z "$WAYLAND_DISPLAY" ] && [ -z "$QT_QPA_PLATFORM" ]; then
  echo "No display available; here is what quillet-cli info says about $file instead:"
  exec build/bin/quillet-cli info "$file"
fi
exec build/bin/quillet "$file"
