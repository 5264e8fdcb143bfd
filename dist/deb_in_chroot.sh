#!/usr/bin/env bash
# Builds the Debian package in a clean bookworm chroot and tries it there as a
# player's machine would: dist/deb_in_chroot.sh CHROOT OUT_DIR UPSTREAM VERSION
# (dist/make_deb.sh calls it when BH_DEB_CHROOT is set, after unpacking the
# source in OUT_DIR/src). Needs root and debootstrap.
#
# CHROOT is kept pristine (made with debootstrap the first time); each run
# works in a fresh copy of it, CHROOT.work: apt-get build-dep, dpkg-buildpackage,
# apt-get install ./barrelhaven_*.deb, the game started from an empty folder,
# apt-get purge, and a look for anything the package left behind. The source
# and binary packages and build.log come back to OUT_DIR.
set -euo pipefail
base=$1 out=$2 upstream=$3 version=$4
mirror=${BH_DEB_MIRROR:-http://deb.debian.org/debian}
if [ ! -x "$base/usr/bin/apt-get" ]; then
  debootstrap --variant=buildd bookworm "$base" "$mirror"
fi
work=$base.work
cleanup() {
  for m in proc dev/pts dev; do umount "$work/$m" 2>/dev/null || true; done
}
trap cleanup EXIT
cleanup
rm -rf "$work"
cp -a "$base" "$work"
mount --bind /dev "$work/dev" && mount --bind /dev/pts "$work/dev/pts" && mount -t proc proc "$work/proc"
cp /etc/resolv.conf "$work/etc/resolv.conf"
mkdir -p "$work/build"
cp -a "$out/src/." "$work/build/"

chroot "$work" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
  DEBIAN_FRONTEND=noninteractive UPSTREAM="$upstream" VERSION="$version" \
  JOBS="${BH_JOBS:-$(nproc)}" /bin/bash -euo pipefail -c '
cd /build
echo "+ apt-get build-dep"
apt-get update -qq
apt-get build-dep -y -qq ./barrelhaven-$UPSTREAM >/build/build-dep.log
echo "+ dpkg-buildpackage"
(cd barrelhaven-$UPSTREAM && DEB_BUILD_OPTIONS="parallel=$JOBS" dpkg-buildpackage -us -uc) >/build/build.log 2>&1 ||
  { tail -40 /build/build.log; exit 1; }
grep -E "tests passed|tests failed" /build/build.log || true
echo "+ apt-get install ./barrelhaven_${VERSION}_*.deb"
apt-get purge -y -qq --auto-remove $(awk "/^Build-Depends:/{f=1;next} /^[A-Z]/{f=0} f" \
  barrelhaven-$UPSTREAM/debian/control | sed "s/[(<].*//; s/,//g; s/debhelper-compat/debhelper/") \
  >/dev/null 2>&1 || true
apt-get install -y ./barrelhaven_${VERSION}_*.deb >/build/install.log
grep -E "newly installed" /build/install.log
echo "+ the game from an empty folder"
useradd -m player
# A run that ends at its tick limit ends as Ctrl-X does, with status 1.
su player -c "mkdir /tmp/empty && cd /tmp/empty && /usr/games/barrelhaven --version &&
  { /usr/games/barrelhaven --headless --no-title --ticks 40 --screenshot first.png || true; } &&
  test -s first.png && ls -l /tmp/empty && /usr/games/barrelhaven --advise | head -3 &&
  { /usr/games/barrelhaven --headless --no-title --ticks 10 --player-folder || true; } &&
  ls ~/.local/share/barrelhaven"
cp /tmp/empty/first.png /build/chroot-first.png
echo "+ apt-get purge barrelhaven"
apt-get purge -y -qq barrelhaven >/dev/null
left=$(ls -d /usr/games/barrelhaven /usr/share/games/barrelhaven /usr/share/doc/barrelhaven \
  /usr/share/applications/io.github.barrelhaven.Barrelhaven.desktop 2>/dev/null || true)
dpkg -l barrelhaven 2>/dev/null | grep -q "^[ir]" && { echo "still listed by dpkg"; exit 1; }
[ -z "$left" ] || { echo "left behind: $left"; exit 1; }
echo "purged: nothing of the package is left"
'
cp "$work"/build/barrelhaven_* "$work"/build/barrelhaven-dbgsym_* "$work/build/build.log" "$work/build/chroot-first.png" "$out/"
