#!/usr/bin/env bash
# Builds the Debian source and binary packages from debian/, as Debian builds
# a package: dist/make_deb.sh [OUT_DIR]  (default build-deb)
#
# The upstream tarball is the committed tree (git archive HEAD, without
# debian/); it is unpacked with debian/ in OUT_DIR/src and built there with
# dpkg-buildpackage (debhelper's CMake build, Debian's hardening flags, the
# tests run unless DEB_BUILD_OPTIONS has nocheck). OUT_DIR then holds the
# .orig.tar.xz, .debian.tar.xz, .dsc, .deb and .changes; lintian --pedantic
# and hardening-check look at them. Prints the .deb's path last.
#
# BH_DEB_CHROOT=DIR builds, installs, runs and purges the package inside a
# clean Debian chroot at DIR instead (made with debootstrap when missing; needs
# root): see dist/deb_in_chroot.sh.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(mkdir -p "${1:-$root/build-deb}" && cd "${1:-$root/build-deb}" && pwd)
cd "$root"
umask 022
version=$(dpkg-parsechangelog -l debian/changelog -S Version)
upstream=${version%-*}
rm -rf "$out/src" "$out"/barrelhaven_* "$out"/barrelhaven-dbgsym_*
mkdir -p "$out/src"
git archive --format=tar --prefix="barrelhaven-$upstream/" HEAD -- . ':!debian' |
  xz -6 >"$out/src/barrelhaven_$upstream.orig.tar.xz"
tar -xJf "$out/src/barrelhaven_$upstream.orig.tar.xz" -C "$out/src"
git archive --format=tar HEAD debian | tar -x -C "$out/src/barrelhaven-$upstream"

if [ -n "${BH_DEB_CHROOT:-}" ]; then
  "$root/dist/deb_in_chroot.sh" "$BH_DEB_CHROOT" "$out" "$upstream" "$version"
else
  (cd "$out/src/barrelhaven-$upstream" &&
    DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:-} parallel=${BH_JOBS:-$(nproc)}" \
      dpkg-buildpackage -us -uc >"$out/build.log" 2>&1) ||
    { tail -40 "$out/build.log" >&2; echo "dpkg-buildpackage failed: $out/build.log" >&2; exit 1; }
  mv "$out"/src/barrelhaven_* "$out"/src/barrelhaven-dbgsym_* "$out/"
fi
deb=$(ls "$out"/barrelhaven_"$version"_*.deb | tail -1)
if command -v lintian >/dev/null; then
  echo "+ lintian --pedantic"
  lintian --pedantic --info "$out"/barrelhaven_"$version"_*.changes || true
fi
if command -v hardening-check >/dev/null; then
  echo "+ hardening-check"
  rm -rf "$out/unpacked" && dpkg-deb -x "$deb" "$out/unpacked"
  hardening-check "$out/unpacked/usr/games/barrelhaven" || true
fi
echo "$deb"
