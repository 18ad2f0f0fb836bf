#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the test suite,
# the suite again under AddressSanitizer and UndefinedBehaviorSanitizer, and a short
# run of every fuzzer.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
jobs=$(nproc)
fuzz_seconds=${SCRIVALA_FUZZ_SECONDS:-20}
# Unity builds compile each folder's sources in batches: the suite builds twice
# here, and parsing the Qt headers once per batch instead of once per file halves the time.
unity=(-DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=16)
# Each build folder is configured with every option said, not left to its cache:
# scripts/run.sh builds the editor alone in build/, without tests or benchmarks.
suite=(-DSCRIVALA_TESTS=ON -DSCRIVALA_GUI=ON -DSCRIVALA_FUZZ=OFF -DSCRIVALA_WERROR=ON "${unity[@]}")
# A stage that finds no tests fails rather than passes.
run_tests=(ctest --output-on-failure --no-tests=error -j"$jobs")

bash scripts/install-deps.sh

# A German locale of our own, so that the tests which switch the C library to a
# decimal comma run instead of skipping; the machine's locales stay as they are.
# Only under the C locale, which needs no locale files: a private locale folder
# hides every other locale the machine has.
case "${LC_ALL:-${LANG:-C}}" in
  C | C.* | POSIX)
    locales="$root/build/locales"
    mkdir -p "$locales"
    if localedef -i de_DE -f UTF-8 "$locales/de_DE.UTF-8" >/dev/null 2>&1; then
      export LOCPATH="$locales"
    fi
    ;;
esac

echo "== build and test"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSCRIVALA_SANITIZE=OFF -DSCRIVALA_BENCH=ON "${suite[@]}"
cmake --build build -j"$jobs"
(cd build && "${run_tests[@]}" --timeout 300)

echo "== sanitizer build and test"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DSCRIVALA_SANITIZE=ON -DSCRIVALA_BENCH=OFF "${suite[@]}"
cmake --build build-asan -j"$jobs"
(cd build-asan && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
  LSAN_OPTIONS=suppressions="$root/tests/lsan.supp":print_suppressions=0 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  "${run_tests[@]}" --timeout 600)

echo "== fuzzers"
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DSCRIVALA_FUZZ=ON -DSCRIVALA_GUI=OFF -DSCRIVALA_TESTS=OFF -DSCRIVALA_BENCH=OFF -DSCRIVALA_SANITIZE=OFF \
  -DSCRIVALA_WERROR=OFF
cmake --build build-fuzz -j"$jobs"
shopt -s nullglob
fuzzers=(build-fuzz/fuzz/fuzz_*)
if [ ${#fuzzers[@]} -eq 0 ]; then
  echo "The fuzz build made no fuzzers." >&2
  exit 1
fi
for fuzzer in "${fuzzers[@]}"; do
  name=$(basename "$fuzzer")
  corpus="$root/fuzz/corpus/${name#fuzz_}"
  work=$(mktemp -d)
  # Fuzzers that write files do so in a temporary folder of their own, which
  # goes with the run: a fuzzer stopped at its time leaves its files behind.
  scratch=$(mktemp -d)
  seeds=()
  [ -d "$corpus" ] && seeds=("$corpus")
  echo "-- $name for ${fuzz_seconds}s"
  TMPDIR="$scratch" "$fuzzer" -max_total_time="$fuzz_seconds" -print_final_stats=1 "$work" "${seeds[@]}" 2>&1 \
    | tail -n 12
  rm -rf "$work" "$scratch"
done
echo "== all tests passed"
