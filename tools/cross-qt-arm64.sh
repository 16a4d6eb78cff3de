#!/usr/bin/env bash
# Cross-builds the whole program for ARM64 against Debian's own arm64 Qt 6,
# packs it into an arm64 .deb and starts it under qemu on the offscreen
# platform for a few seconds.
#
# The arm64 Qt is not installed on the host: as multiarch it would drag the
# host's C library and systemd along to the arm64 archive's versions. Its
# packages are unpacked instead into a sysroot in the work folder, and the
# host's amd64 Qt supplies moc, rcc and uic.
#
# Not part of CI: it downloads about 90 MB of packages. Run from a clone of
# the repository after `bash tools/deps.sh --tests` (the cross compiler,
# qemu, and the arm64 architecture in apt's sources):
#
#   bash tools/cross-qt-arm64.sh [--work DIR]
#
# The work folder (default build-qt-arm64 in the repository) keeps the .debs,
# the sysroot, the build and the package, start.log (what the program said),
# and, where Xvfb and ImageMagick are installed, screenshot.png of its window.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
work=$repo/build-qt-arm64
while [[ $# -gt 0 ]]; do
  case "$1" in
    --work) work=$(realpath -m "$2"); shift 2 ;;
    *) echo "usage: $0 [--work DIR]" >&2; exit 2 ;;
  esac
done

say() { printf '\n== %s\n' "$*"; }
fail() { echo "FAILED: $*" >&2; exit 1; }

dpkg --print-foreign-architectures | grep -qx arm64 ||
  fail "apt has no arm64 architecture: run bash tools/deps.sh --tests"
for tool in aarch64-linux-gnu-g++ qemu-aarch64-static dpkg-deb; do
  command -v "$tool" >/dev/null || fail "$tool is missing: run bash tools/deps.sh --tests"
done

sysroot=$work/sysroot
mkdir -p "$work/debs"

say "arm64 packages of Qt 6 and the C++ library"
# What apt would add for arm64 next to the host's packages: the Qt closure.
apt-get install -s --no-install-recommends qt6-base-dev:arm64 libstdc++-12-dev:arm64 |
  awk '/^Inst / && $2 ~ /:arm64$/ {print $2}' > "$work/packages.txt"
[[ -s "$work/packages.txt" ]] || fail "apt names no arm64 package to unpack"
echo "$(wc -l < "$work/packages.txt") packages"
(cd "$work/debs" && apt-get download $(cat "$work/packages.txt") 2>&1 | grep -v '^W: Download is performed unsandboxed' || true)

say "sysroot"
rm -rf "$sysroot"
mkdir -p "$sysroot/DEBIAN"
for deb in "$work"/debs/*.deb; do
  dpkg-deb -x "$deb" "$sysroot"
  # The libraries' symbols and shlibs files, so that dpkg-shlibdeps can name
  # the arm64 packages the program needs.
  control=$(mktemp -d)
  dpkg-deb -e "$deb" "$control"
  [[ -f $control/symbols ]] && cat "$control/symbols" >> "$sysroot/DEBIAN/symbols"
  [[ -f $control/shlibs ]] && cat "$control/shlibs" >> "$sysroot/DEBIAN/shlibs"
  rm -rf "$control"
done
# Absolute links would point into the host.
find "$sysroot" -type l -lname '/*' | while read -r link; do
  ln -sfn "$(realpath -m --relative-to="$(dirname "$link")" "$sysroot$(readlink "$link")")" "$link"
done

say "build"
build=$work/build
rm -rf "$build"
cmake -S "$repo" -B "$build" \
  --toolchain "$repo/cmake/toolchains/aarch64-linux-gnu.cmake" \
  -DCMAKE_SYSROOT="$sysroot" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF -DFIZIKA_WERROR=ON \
  "-DCPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS=$sysroot/lib/aarch64-linux-gnu;$sysroot/usr/lib/aarch64-linux-gnu"
cmake --build "$build" --target fizika

say "package"
(cd "$build" && cpack -G DEB)
deb=$(ls "$build"/fizika_*_arm64.deb 2>/dev/null | head -n 1)
[[ -n "$deb" ]] || fail "no arm64 package in $build"
dpkg-deb -f "$deb" Package Version Architecture Depends

say "start the packaged program under qemu, offscreen"
unpacked=$work/unpacked
rm -rf "$unpacked"
dpkg-deb -x "$deb" "$unpacked"
program=$unpacked/usr/bin/fizika
file "$program"
# qemu finds the libraries through -L; Qt's plugin folder is given outright,
# as Qt does not find it through qemu's path mapping.
export QT_PLUGIN_PATH=$sysroot/usr/lib/aarch64-linux-gnu/qt6/plugins
export XDG_RUNTIME_DIR=$work/runtime
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
status=0
QT_QPA_PLATFORM=offscreen timeout 20 qemu-aarch64-static -L "$sysroot" "$program" > "$work/start.log" 2>&1 ||
  status=$?
cat "$work/start.log"
# timeout's 124: still running after 20 s, as a window program should be.
[[ $status -eq 124 ]] || fail "the program ended on its own with status $status"
# The offscreen platform says this of any window of fixed size, on amd64 too.
if grep -vxq 'This plugin does not support propagateSizeHints()' "$work/start.log"; then
  fail "the program printed something unexpected (above)"
fi
echo "ran for 20 s and said nothing unexpected"

if command -v Xvfb >/dev/null && command -v import >/dev/null; then
  say "its window on a virtual display"
  source "$repo/tools/xvfb.sh"
  trap stop_xvfb EXIT
  start_xvfb 1024x768x24 "$work/xvfb.log"
  DISPLAY=$xvfb_display timeout 60 qemu-aarch64-static -L "$sysroot" "$program" > "$work/window.log" 2>&1 &
  running=$!
  sleep 20
  DISPLAY=$xvfb_display import -window root "$work/screenshot.png"
  kill "$running"
  wait "$running" || true
  cat "$work/window.log"
  echo "screenshot: $work/screenshot.png"
fi
echo "package: $deb"
