#!/usr/bin/env bash
# Builds every fuzz target (fuzz/<format>_fuzzer.cpp) with libFuzzer, ASan and
# UBSan, using the newest clang that the machine's Debian release offers with
# its runtimes, and runs each for a bounded time from its seed corpus
# fuzz/corpus/<format>/. Any crash, leak, hang, out-of-memory or sanitizer
# report fails the script; the input that showed it is kept under
# build/fuzz/artifacts/.
#   FUZZ_SECONDS   time per target (default 60)
#   FUZZ_TIMEOUT   seconds after which one input counts as a hang (default 10)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${FUZZ_SECONDS:-60}
timeout=${FUZZ_TIMEOUT:-10}

# The newest clang-N whose libFuzzer and sanitizer runtimes (libclang-rt-N-dev)
# the release offers too; each release carries other versions.
export DEBIAN_FRONTEND=noninteractive
if [ "$(id -u)" = 0 ]; then
  apt-get update -qq
fi
version=
for v in $(apt-cache search --names-only '^libclang-rt-[0-9]+-dev$' |
             sed -n 's/^libclang-rt-\([0-9]*\)-dev .*/\1/p' | sort -rn); do
  if apt-cache show "clang-$v" >/dev/null 2>&1; then
    version=$v
    break
  fi
done
if [ -z "$version" ]; then
  echo "no clang-N with libclang-rt-N-dev in this machine's package lists" >&2
  exit 1
fi
if ! dpkg -s "clang-$version" "libclang-rt-$version-dev" >/dev/null 2>&1; then
  apt-get install -y -qq "clang-$version" "libclang-rt-$version-dev" >/dev/null
fi
clang=clang++-$version
echo "fuzz lane: $("$clang" --version | head -n 1)"

build=build/fuzz
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER="$clang" \
  -DBUSPARSERS_BUILD_MODULES=OFF -DBUSPARSERS_FUZZ=ON >/dev/null
cmake --build "$build"

export ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

artifacts="$build/artifacts"
rm -rf "$artifacts"
mkdir -p "$artifacts"
status=0
ran=0
for source in fuzz/*_fuzzer.cpp; do
  fuzzer=$(basename "$source" .cpp)
  format=${fuzzer%_fuzzer}
  binary="$build/$fuzzer"
  if [ ! -x "$binary" ]; then
    echo "$fuzzer: not built" >&2
    status=1
    continue
  fi
  # New inputs go to a scratch corpus; the seeds in the tree stay as written.
  work="$build/corpus/$format"
  mkdir -p "$work"
  dict=()
  [ -f "fuzz/$format.dict" ] && dict=(-dict="fuzz/$format.dict")
  log="$build/$fuzzer.log"
  echo "$fuzzer: fuzzing for ${seconds}s"
  if "$binary" "${dict[@]}" -max_total_time="$seconds" -timeout="$timeout" -rss_limit_mb=2048 \
      -detect_leaks=1 -print_final_stats=1 -artifact_prefix="$artifacts/$fuzzer-" \
      "$work" "fuzz/corpus/$format" >"$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    corpus=$(ls "$work" | wc -l)
    echo "$fuzzer: ${runs:-?} executions in ${seconds}s, no report (scratch corpus: $corpus inputs)"
  else
    echo "$fuzzer: FAILED; last lines of $log:" >&2
    tail -n 60 "$log" >&2
    ls -l "$artifacts" >&2
    status=1
  fi
  ran=$((ran + 1))
done

if [ "$ran" -eq 0 ]; then
  echo "no fuzz target ran" >&2
  exit 1
fi
exit "$status"
