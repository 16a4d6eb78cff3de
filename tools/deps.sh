#!/usr/bin/env bash
# Installs the Debian 12 packages the calculator needs: to build and run it,
# or, with --tests, also to build and run every test.
set -euo pipefail

packages=(cmake make g++ qt6-base-dev libgl-dev fonts-dejavu-extra)
if [[ "${1:-}" == "--tests" ]]; then
  packages+=(libgtest-dev libbenchmark-dev libmpfr-dev libgmp-dev
             clang clang-format clang-tidy libclang-rt-14-dev xvfb xauth python3
             desktop-file-utils appstream man-db dpkg-dev file
             lintian librsvg2-bin imagemagick)
fi

as_root=()
if [[ $(id -u) -ne 0 ]]; then
  as_root=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${packages[@]}"
