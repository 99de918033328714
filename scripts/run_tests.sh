#!/usr/bin/env bash
# Runs every test: the C++ core suite through CTest, then the Python suite
# against the installed modules. Installs GoogleTest and pytest when missing.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ ! -f /usr/include/gtest/gtest.h ]; then
  if [ "$(id -u)" = 0 ]; then
    apt-get update -qq && apt-get install -y -qq libgtest-dev >/dev/null
  else
    echo "GoogleTest is missing: install libgtest-dev" >&2
    exit 1
  fi
fi
python3 -c "import pytest" 2>/dev/null || python3 -m pip install -q pytest

build=build/cpp-tests
cmake -S . -B "$build" -G Ninja -DBUSPARSERS_BUILD_MODULES=OFF -DBUSPARSERS_BUILD_TESTS=ON >/dev/null
cmake --build "$build"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"

python3 -m pytest -q tests "$@"
