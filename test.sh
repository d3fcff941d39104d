#!/bin/sh
# Installs what is missing, builds, and runs the whole test suite (widgets offscreen).
# ./test.sh --sanitize also builds build-asan with ASan+UBSan and runs the non-GUI tests there.
set -e
cd "$(dirname "$0")"
scripts/install-deps.sh --tests
cmake -DROOT="$PWD" -P scripts/check-layers.cmake
# Warnings are errors here: a new warning fails the run instead of scrolling past.
scripts/build.sh build -DQUILLET_WERROR=ON
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure --timeout 1200 -j "$(nproc)"
if [ "$1" = "--sanitize" ]; then
  scripts/build.sh build-asan -DQUILLET_WERROR=ON -DCMAKE_BUILD_TYPE=Debug -DQUILLET_SANITIZE=ON -DQUILLET_GUI=OFF -DQUILLET_BENCH=OFF
  ASAN_OPTIONS=detect_leaks=1 ctest --test-dir build-asan --output-on-failure --timeout 1200 -L core -j "$(nproc)"
fi
