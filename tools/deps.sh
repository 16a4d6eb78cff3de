#!/usr/bin/env bash
# Installs the Debian 12 packages the calculator needs: to build and run it,
# or, with --tests, also to build and run every test, the cross-built ones
# for ARM64, WebAssembly and Windows included, and to build the web page and
# run its tests in Chromium and Firefox.
set -euo pipefail

tests=false
if [[ "${1:-}" == "--tests" ]]; then
  tests=true
fi

packages=(cmake make g++ qt6-base-dev libgl-dev fonts-dejavu-extra)
if $tests; then
  packages+=(libgtest-dev libbenchmark-dev libmpfr-dev libgmp-dev
             clang clang-format clang-tidy libclang-rt-14-dev xvfb xauth python3
             desktop-file-utils appstream man-db dpkg-dev file poppler-utils
             lintian librsvg2-bin imagemagick
             googletest
             g++-aarch64-linux-gnu qemu-user-static libgtest-dev:arm64
             emscripten nodejs
             g++-mingw-w64-x86-64-posix wine64
             chromium firefox-esr fonttools python3-brotli xdotool)
  # npm for the web page's test tools; a node that brings its own npm (as
  # NodeSource's does) conflicts with Debian's package.
  if ! command -v npm >/dev/null; then
    packages+=(npm)
  fi
fi

as_root=()
if [[ $(id -u) -ne 0 ]]; then
  as_root=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
if $tests; then
  # GoogleTest for ARM64 comes from Debian's arm64 archive.
  "${as_root[@]}" dpkg --add-architecture arm64
fi
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${packages[@]}"
