#!/usr/bin/env bash
# Builds the parsing cores and the C++ test suite with AddressSanitizer and
# UndefinedBehaviorSanitizer in build/sanitize and runs it through CTest. Every
# report (memory error, leak, undefined behaviour) aborts its test, so any
# report fails the script.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ ! -f /usr/include/gtest/gtest.h ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq libgtest-dev >/dev/null
fi

build=build/sanitize
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DBUSPARSERS_BUILD_MODULES=OFF -DBUSPARSERS_BUILD_TESTS=ON -DBUSPARSERS_SANITIZE=ON >/dev/null
cmake --build "$build"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:abort_on_error=1
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
