#!/usr/bin/env bash
# The CPython 3.14 lane: copies the tree into the Debian testing root (made or
# reused by make_py314_root.sh), installs the package there with the root's
# python3.14 as a user's `pip install .` does (an isolated build whose
# requirements come from the package index at the versions pyproject.toml
# asks for), and runs scripts/run_tests.sh inside it, then the Python suite
# against the build that uses only pybind11's public API. Arguments go on to
# pytest. Needs root.
set -euo pipefail
cd "$(dirname "$0")/.."

export BUSPARSERS_PY314_ROOT=${BUSPARSERS_PY314_ROOT:-/var/cache/busparsers/forky-root}
root=$BUSPARSERS_PY314_ROOT
bash scripts/make_py314_root.sh

# One run at a time: the copy in /src and the installed modules are shared.
exec 9>"$root.lock"
flock 9

rm -rf --one-file-system "$root/src"
mkdir "$root/src"
tar -c --exclude=./build --exclude=./.git --exclude=__pycache__ --exclude=.pytest_cache \
    --exclude='*.so' --exclude='*.egg-info' . | tar -x -C "$root/src"

# Nothing needs /proc in the root, so none is mounted (ctest only notes that
# it cannot read /proc/cpuinfo). Nothing of the host's environment (virtualenv, PYTHONPATH) goes in.
in_root() {
  chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM="${TERM:-dumb}" CI="${CI:-}" \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "$@"
}

# The host's pip fetches the build requirements (it is the one set up to reach
# the index); the root's pip resolves pyproject.toml's requirements from them
# and builds in an isolated environment.
wheels=$root/build-wheels
rm -rf --one-file-system "$wheels"
mapfile -t requires < <(python3 -c '
import tomllib
with open("pyproject.toml", "rb") as f:
    print("\n".join(tomllib.load(f)["build-system"]["requires"]))')
python3 -m pip download -q --only-binary=:all: --python-version 3.14 -d "$wheels" "${requires[@]}"
echo "py314 lane: build requirements $(cd "$wheels" && echo *.whl)"
in_root /bin/sh -c 'cd /src && python3.14 -m pip install -q --break-system-packages \
  --no-deps --no-index --find-links=/build-wheels --root-user-action=ignore .'
in_root /bin/bash -c 'cd /src && bash scripts/run_tests.sh "$@"' run_tests "$@"
# The Python suite again, against the build that uses only pybind11's public API.
in_root /bin/bash -c 'cd /src && python3.14 -m pip install -q --break-system-packages --no-deps --no-index \
  --find-links=/build-wheels --root-user-action=ignore --target build/public-api-site -C build-dir=build/public-api \
  -C cmake.define.BUSPARSERS_PUBLIC_PYBIND11_API=ON . && PYTHONPATH=/src/build/public-api-site python3.14 -m pytest -q tests "$@"' \
  public_api "$@"
