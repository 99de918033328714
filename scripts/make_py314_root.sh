#!/usr/bin/env bash
# Makes the Debian testing root in which the package is built and tested on
# CPython 3.14 (with 3.13 and 3.15 beside it), or reuses the cached one.
# The root is kept in $BUSPARSERS_PY314_ROOT between runs and made anew when
# it is missing or broken. Needs root (debootstrap, chroot).
set -euo pipefail

root=${BUSPARSERS_PY314_ROOT:-/var/cache/busparsers/forky-root}
root=${root%/}
case $root in
  /?*) ;;
  *) echo "BUSPARSERS_PY314_ROOT must be an absolute path below /: $root" >&2; exit 1 ;;
esac
suite=forky
# pybind11 and scikit-build-core are not among them: the lane's isolated
# build takes them from the package index, as a user's install does.
packages=(
  python3.14-dev python3.13 python3.15 python3-pytest python3-pip libgtest-dev
  g++ cmake ninja-build locales-all
)
# Written last: a root without it (or with another package list) is unfinished.
stamp=$root/.busparsers-root
stamp_text="$suite ${packages[*]}"

if [ "$(id -u)" != 0 ]; then
  echo "make_py314_root.sh must run as root (debootstrap, chroot)" >&2
  exit 1
fi

root_ok() {
  [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$stamp_text" ] &&
    chroot "$root" /bin/sh -c '
      python3 -c "import sys; assert sys.version_info[:2] == (3, 14)" &&
      python3.14 -c "import pytest, pip" &&
      python3.13 -c "" && python3.15 -c "" &&
      test -f /usr/include/gtest/gtest.h
    ' >/dev/null 2>&1
}

# Removes a tree; a mount left inside it by a killed run is taken off first,
# and removal never crosses into another file system.
remove_tree() {
  local dir=$1 target
  [ -e "$dir" ] || return 0
  while read -r target; do
    umount -l "$target" || true
  done < <(awk -v d="$dir" 'index($2, d "/") == 1 { print $2 }' /proc/self/mounts | sort -r)
  rm -rf --one-file-system "$dir"
}

mkdir -p "$(dirname "$root")"
exec 9>"$root.lock"
flock 9

if root_ok; then
  echo "py314 root: reusing $root"
  exit 0
fi

# The mirror of the host's own Debian entry, unless one is given: the first
# URI of an apt source (deb822 stanza or one-line entry) that serves the
# host's release, else the first whose path ends in /debian.
host_mirror() {
  local codename files=()
  codename=$(. /etc/os-release 2>/dev/null && echo "${VERSION_CODENAME:-}")
  shopt -s nullglob
  files=(/etc/apt/sources.list.d/*.sources /etc/apt/sources.list.d/*.list)
  shopt -u nullglob
  [ -f /etc/apt/sources.list ] && files+=(/etc/apt/sources.list)
  [ "${#files[@]}" -gt 0 ] || return 0
  awk -v want="$codename" '
    function consider(uri, suites) {
      if (want != "" && index(" " suites " ", " " want " ")) { print uri; found = 1; exit }
      if (fallback == "" && uri ~ /\/debian\/?$/) fallback = uri
    }
    function end_stanza() {
      if (types ~ /(^| )deb( |$)/ && enabled != "no" && uris != "") { split(uris, u, " "); consider(u[1], suites) }
      types = uris = suites = enabled = ""
    }
    FNR == 1 { end_stanza() }
    /^[ \t]*#/ { next }
    /^deb[ \t]/ { line = $0; sub(/\[[^]]*\]/, "", line); split(line, f, /[ \t]+/); consider(f[2], f[3]); next }
    /^[ \t]*$/ { end_stanza(); next }
    { key = tolower($1); val = $0; sub(/^[^:]*:[ \t]*/, "", val) }
    key == "types:" { types = val } key == "uris:" { uris = val }
    key == "suites:" { suites = val } key == "enabled:" { enabled = tolower(val) }
    END { if (!found) { end_stanza(); if (fallback != "") print fallback } }
  ' "${files[@]}"
}

mirror=${BUSPARSERS_DEBIAN_MIRROR:-$(host_mirror)}
if [ -z "$mirror" ]; then
  echo "py314 root: no Debian entry for this host's release in its apt sources;" \
    "set BUSPARSERS_DEBIAN_MIRROR to a Debian mirror" >&2
  exit 1
fi

if ! command -v debootstrap >/dev/null; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get -o DPkg::Lock::Timeout=300 update -qq
  apt-get -o DPkg::Lock::Timeout=300 install -y -qq debootstrap >/dev/null
fi
# The host's debootstrap may predate the suite's name; the sid script serves
# every suite of the current cycle.
script=/usr/share/debootstrap/scripts/sid

start=$SECONDS
new=$root.new
log=$root.log
remove_tree "$new"
if [ -e "$root" ]; then
  # Only a root that this script made (it has the stamp) is taken down.
  if [ ! -f "$stamp" ] && [ -n "$(ls -A "$root")" ]; then
    echo "py314 root: $root is not a root made by this script; remove it or choose another" \
      "BUSPARSERS_PY314_ROOT" >&2
    exit 1
  fi
  echo "py314 root: $root is broken, making it anew"
  remove_tree "$root"
fi
include=$(IFS=,; echo "${packages[*]}")
echo "py314 root: making $root (debootstrap $suite)"
if ! debootstrap --variant=minbase --include="$include" "$suite" "$new" "$mirror" "$script" \
    >"$log" 2>&1; then
  tail -n 30 "$log" >&2
  echo "py314 root: debootstrap failed, full log in $log" >&2
  exit 1
fi
# The suite's Release file is past its Valid-Until date on the mirror.
echo 'Acquire::Check-Valid-Until "false";' >"$new/etc/apt/apt.conf.d/99no-check-valid-until"
rm -f "$new"/var/cache/apt/archives/*.deb
echo "$stamp_text" >"$new/.busparsers-root"
mv "$new" "$root"

if ! root_ok; then
  echo "py314 root: $root fails its sanity check after debootstrap" >&2
  exit 1
fi
echo "py314 root: made in $((SECONDS - start)) s"
