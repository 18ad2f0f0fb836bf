#!/usr/bin/env bash
# Makes docs/screenshot.png, the picture of the editor the documentation shows:
# a generated height map with a few objects placed from the palettes. A test of
# the shell's test program draws it headless, on Qt's offscreen platform, and
# keeps it in the build folder; this script builds what that needs, runs it and
# copies the picture.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${SCRIVALA_BUILD_DIR:-build}

cmake -S . -B "$build" -DSCRIVALA_TESTS=ON
cmake --build "$build" -j"$(nproc)" --target shell_commands_test PlovikProperties
(cd "$build" && QT_QPA_PLATFORM=offscreen ctest -R '^EditorScreenshot\.' --no-tests=error --output-on-failure)
mkdir -p docs
cp "$build/screenshots/editor.png" docs/screenshot.png
echo "Wrote docs/screenshot.png"
