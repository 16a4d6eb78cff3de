#!/usr/bin/env bash
# Checks the Debian package with lintian, installs it on a freshly
# bootstrapped Debian 12 (minbase) with apt-get, lists what it pulled in,
# validates the installed desktop entry, metainfo, icons and manual pages,
# and starts the program from its menu entry's command on a virtual display,
# keeping a screenshot to look at.
#
# Not part of CI: it downloads a base system and takes minutes. Run as root
# on a Debian host from a clone of the repository:
#
#   bash tools/check-deb.sh [--deb FILE] [--work DIR] [--mirror URL]
#
# Without --deb the package is built first (default preset, then cpack in
# build/). Everything is written under --work (default /tmp/fizika-check-deb):
# the chroot in root/, and lintian.txt, apt.log, pulled-in.txt, screenshot.png,
# report.txt. Exits 0 when every check passed, 1 at the first that failed.
# The Debian mirror is the host's own unless --mirror names another.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
deb=""
work=/tmp/fizika-check-deb
mirror=""
while [[ $# -gt 0 ]]; do
  case "$1" in
    --deb) deb=$(realpath "$2"); shift 2 ;;
    --work) work=$2; shift 2 ;;
    --mirror) mirror=$2; shift 2 ;;
    *) echo "usage: $0 [--deb FILE] [--work DIR] [--mirror URL]" >&2; exit 2 ;;
  esac
done
if [[ $(id -u) -ne 0 ]]; then
  echo "$0: needs root (debootstrap, chroot, mounts)" >&2
  exit 2
fi
case "$work" in
  "$repo"|"$repo"/*) echo "$0: --work must lie outside the repository" >&2; exit 2 ;;
esac

say() { printf '\n== %s\n' "$*"; }
fail() { echo "FAILED: $*" >&2; exit 1; }
source "$repo/tools/xvfb.sh"

export DEBIAN_FRONTEND=noninteractive
say "host tools"
apt-get install -y -qq --no-install-recommends debootstrap xvfb x11-utils imagemagick \
  desktop-file-utils appstream lintian >/dev/null

if [[ -z "$deb" ]]; then
  say "building the package"
  (cd "$repo" && cmake --preset default >/dev/null && cmake --build --preset default \
     && cd build && cpack -G DEB >/dev/null)
  deb=$(ls -t "$repo"/build/fizika_*.deb | head -n 1)
fi
[[ -f "$deb" ]] || fail "no package at $deb"
echo "package: $deb"
mkdir -p "$work"

say "lintian"
# Errors and warnings fail; lintian's note about running as root is no finding.
lintian_status=0
lintian "$deb" >"$work/lintian.out" 2>&1 || lintian_status=$?
grep -v '^running with root privileges' "$work/lintian.out" >"$work/lintian.txt" || true
if [[ -s "$work/lintian.txt" ]]; then
  cat "$work/lintian.txt"
  fail "lintian reports the above"
fi
[[ $lintian_status -eq 0 ]] || fail "lintian ended with status $lintian_status"
echo "lintian: nothing to report"

# The host's Debian mirror: the first bookworm entry of its apt sources.
host_mirror() {
  local uri
  uri=$(awk 'tolower($1)=="uris:" {u=$2} tolower($1)=="suites:" && / bookworm( |$)/ && u {print u; exit}' \
          /etc/apt/sources.list.d/*.sources 2>/dev/null || true)
  if [[ -z "$uri" ]]; then
    uri=$(awk '$1=="deb" && $3=="bookworm" {print $2; exit}' /etc/apt/sources.list 2>/dev/null || true)
  fi
  echo "$uri"
}
host_security() {
  awk 'tolower($1)=="uris:" {u=$2} tolower($1)=="suites:" && /bookworm-security/ && u {print u; exit}' \
    /etc/apt/sources.list.d/*.sources 2>/dev/null || true
}
[[ -n "$mirror" ]] || mirror=$(host_mirror)
[[ -n "$mirror" ]] || fail "no Debian mirror found in the host's apt sources; pass --mirror"

root=$work/root
mounted=()
cleanup() {
  stop_xvfb
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
    umount "${mounted[i]}" 2>/dev/null || umount -l "${mounted[i]}" 2>/dev/null || true
  done
}
trap cleanup EXIT

# Leftover mounts of an interrupted run would make rm walk into the host.
if [[ -d "$root" ]]; then
  for m in "$root"/tmp/.X11-unix "$root"/dev/pts "$root"/dev "$root"/proc; do
    mountpoint -q "$m" && umount -l "$m"
  done
  rm -rf --one-file-system "$root"
fi
mkdir -p "$work"
rm -f "$work"/{apt.log,pulled-in.txt,screenshot.png,report.txt,run.log,wm-class.txt}

say "debootstrap --variant=minbase bookworm ($mirror)"
debootstrap --variant=minbase bookworm "$root" "$mirror" >"$work/debootstrap.log" 2>&1 \
  || { tail -n 20 "$work/debootstrap.log"; fail "debootstrap"; }
{
  echo "deb $mirror bookworm main"
  echo "deb $mirror bookworm-updates main"
  security=$(host_security)
  [[ -n "$security" ]] && echo "deb $security bookworm-security main"
} >"$root/etc/apt/sources.list"
cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true

mount -t proc proc "$root/proc" && mounted+=("$root/proc")
mount --bind /dev "$root/dev" && mounted+=("$root/dev")
mount --bind /dev/pts "$root/dev/pts" && mounted+=("$root/dev/pts")

in_root() { chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
              LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive "$@"; }

in_root apt-get update -qq
in_root dpkg-query -W -f '${Package}\n' | sort >"$work/before.txt"

say "apt-get install ./$(basename "$deb")"
cp "$deb" "$root/tmp/"
# For comparison: what a user who turned recommendations off would get.
lean=$(in_root sh -c "cd /tmp && apt-get install -s --no-install-recommends ./$(basename "$deb")" \
         | grep -cE '^Inst [^ ]+ \(' || true)
in_root sh -c "cd /tmp && apt-get install -y ./$(basename "$deb")" >"$work/apt.log" 2>&1 \
  || { tail -n 30 "$work/apt.log"; fail "apt-get install"; }
in_root dpkg-query -W -f '${Package}\n' | sort >"$work/after.txt"
comm -13 "$work/before.txt" "$work/after.txt" >"$work/pulled-in.txt"
pulled=$(grep -cv '^fizika$' "$work/pulled-in.txt" || true)
echo "pulled in $pulled packages besides fizika (list: $work/pulled-in.txt);" \
     "$((lean - 1)) with --no-install-recommends"

# What the package asks for itself: Qt and the C++ run time, nothing else.
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
echo "Recommends: $(dpkg-deb -f "$deb" Recommends)"
for dep in $(echo "$depends" | tr ',' '\n' | sed 's/(.*)//; s/|.*//; s/ //g'); do
  case "$dep" in
    libqt6*|libc6|libstdc++6|libgcc-s1) ;;
    *) fail "the package depends on $dep, which is not a Qt run-time package" ;;
  esac
done
grep -qx fonts-dejavu-extra "$work/pulled-in.txt" || fail "the recommended fonts-dejavu-extra was not installed"
build_packages=$(grep -E -- '-dev$|^cmake$|^g\+\+|^gcc' "$work/pulled-in.txt" || true)
[[ -z "$build_packages" ]] || fail "build packages came along: $build_packages"

say "installed files"
app=$root/usr/share/applications/org.fizika.calculator.desktop
metainfo=$root/usr/share/metainfo/org.fizika.calculator.metainfo.xml
icons=$root/usr/share/icons/hicolor
doc=$root/usr/share/doc/fizika
for f in "$root/usr/bin/fizika" "$app" "$metainfo" "$icons/scalable/apps/org.fizika.calculator.svg" \
         "$root/usr/share/man/man1/fizika.1.gz" "$root/usr/share/man/ru/man1/fizika.1.gz" \
         "$doc/copyright" "$doc/changelog.gz" "$doc/guide.ru.md"; do
  [[ -e "$f" ]] || fail "missing ${f#"$root"}"
done
for size in 16 22 24 32 48 64 128 256; do
  icon=$icons/${size}x${size}/apps/org.fizika.calculator.png
  [[ -e "$icon" ]] || fail "missing ${icon#"$root"}"
  [[ $(identify -format '%wx%h' "$icon") == "${size}x${size}" ]] || fail "${icon#"$root"} is not ${size}x${size}"
done
# Anything it prints, a hint included, fails.
validation=$(desktop-file-validate "$app" 2>&1) || { echo "$validation"; fail "desktop-file-validate"; }
[[ -z "$validation" ]] || { echo "$validation"; fail "desktop-file-validate has something to say"; }
echo "desktop-file-validate: nothing to report"
appstreamcli validate --no-net --pedantic "$metainfo" || fail "appstreamcli validate"
grep -q '^Name=физика$' "$app" || fail "the menu entry is not named физика"

say "starting the menu entry's command on a virtual display"
# The command as a launcher runs it: field codes (%f, %U, ...) dropped.
exec_line=$(sed -n 's/^Exec=//p' "$app" | head -n 1 | sed 's/ *%[a-zA-Z]//g')
[[ -n "$exec_line" ]] || fail "the desktop entry has no Exec line"
echo "Exec: $exec_line"
start_xvfb 1024x768x24 "$work/xvfb.log" || fail "no virtual display"
mkdir -p "$root/tmp/.X11-unix"
mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix" && mounted+=("$root/tmp/.X11-unix")

install -d -m 700 "$root/run/user/0"
in_root DISPLAY="$xvfb_display" XDG_RUNTIME_DIR=/run/user/0 timeout 8 sh -c "exec $exec_line" >"$work/run.log" 2>&1 &
run_pid=$!
sleep 5
xwininfo -display "$xvfb_display" -root -tree | grep -q '"физика"' || fail "no window captioned физика"
# A dock groups the window under its launcher when its class is the entry's
# StartupWMClass.
window=$(xwininfo -display "$xvfb_display" -root -tree | awk '/"физика": \(/ {print $1; exit}')
xprop -display "$xvfb_display" -id "$window" WM_CLASS | tee "$work/wm-class.txt"
wm_class=$(sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\([^"]*\)"$/\1/p' "$work/wm-class.txt")
startup_class=$(sed -n 's/^StartupWMClass=//p' "$app")
[[ -n "$wm_class" && "$wm_class" == "$startup_class" ]] \
  || fail "the window's class \"$wm_class\" is not the entry's StartupWMClass \"$startup_class\""
import -display "$xvfb_display" -window root "$work/screenshot.png"
set +e
wait "$run_pid"
status=$?
set -e
# 124: still running when the timeout ended it, which is what a started
# program does.
[[ $status -eq 124 ]] || { cat "$work/run.log"; fail "the program exited by itself with status $status"; }
colours=$(identify -format '%k' "$work/screenshot.png")
[[ $colours -gt 8 ]] || fail "the screenshot holds only $colours colours: nothing was drawn"

{
  echo "package: $(basename "$deb")"
  echo "lintian: nothing to report"
  echo "Depends: $depends"
  echo "pulled in besides fizika: $pulled packages ($((lean - 1)) without recommended ones)"
  echo "program: ran until stopped after 8 s; screenshot $work/screenshot.png ($colours colours)"
  echo "window: $(cat "$work/wm-class.txt")"
  if [[ -s "$work/run.log" ]]; then
    echo "its output:"
    sed 's/^/  /' "$work/run.log"
  fi
} | tee "$work/report.txt"
echo "look at $work/screenshot.png"
