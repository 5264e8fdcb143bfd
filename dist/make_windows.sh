#!/usr/bin/env bash
# The Windows build, cross-compiled on Debian with mingw-w64 and tried under
# Wine:  dist/make_windows.sh [BUILD_DIR]   (default build-win)
#
# Needs the packages mingw-w64 (g++-mingw-w64-x86-64-posix), wine, cmake,
# libgtest-dev (its sources are built for Windows too), zip, and a deb-src
# line for bookworm in the apt sources (the SDL2 source package comes from
# `apt-get source libsdl2`). What it fetches and builds once is kept in the
# cache folder BH_WIN_CACHE (default ~/.cache/barrelhaven-win), outside the
# source tree:
#   - Debian's SDL2 source package, cross-built to SDL2.dll;
#   - Debian's zlib for mingw (libz-mingw-w64-dev, unpacked, linked statically);
#   - Debian's CoinUtils and Clp source packages (COIN-OR CLP, the planning
#     advisor's solver), cross-built and linked statically;
#   - GoogleTest from /usr/src/googletest, for the test programs.
#
# Then the game, its data (assetgen run under Wine) and the tests are built
# in BUILD_DIR, and BUILD_DIR/barrelhaven-VERSION-windows-x86_64.zip is made:
# barrelhaven.exe, SDL2.dll, the licences of SDL and CLP, the data files, the
# tour, README.txt and a shortcut-maker for the Start menu.
#
# BH_WIN_TESTS=1 also runs the whole test suite under Wine (headless, through
# CTest) and prints its figures; BH_WIN_SHOTS=DIR runs the game in a window
# under Wine in Xvfb and leaves screenshots of the screen in DIR.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(mkdir -p "${1:-$root/build-win}" && cd "${1:-$root/build-win}" && pwd)
cache=${BH_WIN_CACHE:-$HOME/.cache/barrelhaven-win}
jobs=${BH_JOBS:-$(nproc)}
host=x86_64-w64-mingw32
mkdir -p "$cache"
cache=$(cd "$cache" && pwd)
prefix=$cache/prefix
export WINEPREFIX=${WINEPREFIX:-$cache/wine} WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES="mscoree,mshtml="
toolchain=(-DCMAKE_TOOLCHAIN_FILE="$root/dist/mingw-w64-x86_64.cmake" -DBH_WIN_PREFIX="$prefix")
for tool in $host-g++-posix wine cmake zip; do
  command -v "$tool" >/dev/null || { echo "make_windows.sh: $tool is missing" >&2; exit 1; }
done

# ---- SDL2 from Debian's source package ----------------------------------------
if [ ! -f "$prefix/bin/SDL2.dll" ]; then
  echo "+ SDL2: apt-get source libsdl2, cross-built"
  rm -rf "$cache/sdl2-src" "$cache/sdl2-build"
  mkdir -p "$cache/sdl2-src"
  (cd "$cache/sdl2-src" && apt-get source --download-only libsdl2 >/dev/null 2>&1) || {
    echo "make_windows.sh: apt-get source libsdl2 failed; add a deb-src line for bookworm" >&2
    exit 1
  }
  (cd "$cache/sdl2-src" && dpkg-source --no-check -x libsdl2_*.dsc sdl2 >/dev/null)
  cmake -S "$cache/sdl2-src/sdl2" -B "$cache/sdl2-build" "${toolchain[@]}" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TEST=OFF >"$cache/sdl2-build.log"
  cmake --build "$cache/sdl2-build" -j"$jobs" >>"$cache/sdl2-build.log"
  cmake --install "$cache/sdl2-build" >>"$cache/sdl2-build.log"
  $host-strip "$prefix/bin/SDL2.dll"
fi

# ---- zlib: Debian's mingw package, unpacked --------------------------------------
if [ ! -f "$prefix/lib/libz.a" ]; then
  echo "+ zlib: apt-get download libz-mingw-w64-dev"
  rm -rf "$cache/zlib" && mkdir -p "$cache/zlib" "$prefix/lib" "$prefix/include"
  (cd "$cache/zlib" && apt-get download libz-mingw-w64-dev >/dev/null 2>&1 &&
    dpkg-deb -x libz-mingw-w64-dev_*.deb root)
  cp "$cache/zlib/root/usr/$host/lib/libz.a" "$prefix/lib/"
  cp "$cache/zlib/root/usr/$host/include/zlib.h" "$cache/zlib/root/usr/$host/include/zconf.h" \
    "$prefix/include/"
fi

# ---- COIN-OR CLP (the planning advisor) from Debian's source packages --------------
# CoinUtils and Clp, static, without the optional solvers and libraries
# (LAPACK, BLAS, AMD, CHOLMOD, MUMPS, Osi, Fortran) that Windows lacks here.
if [ ! -f "$prefix/lib/libClp.a" ]; then
  echo "+ COIN-OR CLP: apt-get source coinutils clp, cross-built"
  rm -rf "$cache/clp" && mkdir -p "$cache/clp"
  (cd "$cache/clp" && apt-get source --download-only coinutils clp >/dev/null 2>&1 &&
    for d in coinutils_*.dsc clp_*.dsc; do dpkg-source --no-check -x "$d" >/dev/null; done) || {
    echo "make_windows.sh: apt-get source coinutils clp failed; add a deb-src line" >&2
    exit 1
  }
  coin=(--host=$host CC=$host-gcc-posix CXX=$host-g++-posix F77=unavailable
    --prefix="$prefix" --disable-shared --enable-static --disable-dependency-tracking
    --without-lapack --without-blas --without-glpk --without-sample --without-netlib
    --disable-bzlib --disable-zlib)
  mkdir -p "$cache/clp/build-coinutils" "$cache/clp/build-clp"
  (cd "$cache/clp/build-coinutils" && ../coinutils-*/configure "${coin[@]}" &&
    make -j"$jobs" && make install) >"$cache/clp-build.log" 2>&1
  (cd "$cache/clp/build-clp" && PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" ../clp-*/configure \
    "${coin[@]}" --without-osi --without-amd --without-cholmod --without-mumps --without-wsmp &&
    make -j"$jobs" && make install) >>"$cache/clp-build.log" 2>&1 ||
    { tail -20 "$cache/clp-build.log" >&2; echo "CLP failed: $cache/clp-build.log" >&2; exit 1; }
fi

# ---- GoogleTest for the test programs -------------------------------------------
if [ ! -f "$prefix/lib/libgtest.a" ]; then
  echo "+ GoogleTest from /usr/src/googletest"
  [ -d /usr/src/googletest ] || { echo "make_windows.sh: install libgtest-dev" >&2; exit 1; }
  cmake -S /usr/src/googletest -B "$cache/gtest-build" "${toolchain[@]}" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_GMOCK=OFF \
    -Dgtest_disable_pthreads=OFF >"$cache/gtest-build.log"
  cmake --build "$cache/gtest-build" -j"$jobs" >>"$cache/gtest-build.log"
  cmake --install "$cache/gtest-build" >>"$cache/gtest-build.log"
fi

# ---- The game, its data and its tests -------------------------------------------
echo "+ the game for Windows in $build"
wineboot -i >/dev/null 2>&1 || true
PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" cmake -S "$root" -B "$build" "${toolchain[@]}" \
  -DCMAKE_BUILD_TYPE=Release -DBARRELHAVEN_ADVISOR=ON -DBARRELHAVEN_BENCH=OFF \
  -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include" \
  -DSDL2_DIR="$prefix/lib/cmake/SDL2" -DGTest_DIR="$prefix/lib/cmake/GTest" \
  -DCMAKE_EXE_LINKER_FLAGS="-static" >"$build/configure.log"
cmake --build "$build" -j"$jobs" >"$build/build.log" 2>&1 ||
  { grep -E "error|Error" "$build/build.log" | head -30 >&2; echo "build failed: $build/build.log" >&2; exit 1; }
# The programs find SDL2.dll beside them.
cp "$prefix/bin/SDL2.dll" "$build/"

# ---- The zip ------------------------------------------------------------------
version=$(sed -n 's/^project(barrelhaven VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
name=barrelhaven-$version-windows-x86_64
stage=$build/zip/$name
rm -rf "$build/zip" && mkdir -p "$stage"
cp "$build/barrelhaven.exe" "$build/SDL2.dll" "$stage/"
$host-strip "$stage/barrelhaven.exe"
for f in barhav.cfg barhav.pal barhav.fnt barhav.ttl barhav.til barhav16.til barhav4.til \
         barhav.tbl bhchop.spr bhchop4.spr bhtruck.spr barhav.hlp tour.rec \
         1-first-barrel.chl 2-a-month-at-a-margin.chl 3-premium-grade.chl \
         4-heavy-through-a-rise.chl 5-a-year-with-a-unit-down.chl 6-the-planners-test.chl; do
  cp "$build/$f" "$stage/"
done
sed "s/@VERSION@/$version/" "$root/dist/windows/README.txt" | sed 's/$/\r/' >"$stage/README.txt"
sed 's/$/\r/' "$root/dist/windows/make-shortcut.vbs" >"$stage/make-shortcut.vbs"
sed 's/$/\r/' "$cache/sdl2-src/sdl2/LICENSE.txt" >"$stage/SDL2-LICENSE.txt"
# Clp and CoinUtils each carry the Eclipse Public License in their own folder.
{ echo "COIN-OR Clp and CoinUtils, built into barrelhaven.exe:"; echo
  cat "$cache"/clp/clp-*/Clp/LICENSE; } | sed 's/$/\r/' >"$stage/CLP-LICENSE.txt"
rm -f "$build/$name.zip"
(cd "$build/zip" && zip -qr -9 -X "$build/$name.zip" "$name")
echo "+ $build/$name.zip"
unzip -l "$build/$name.zip"
ls -l "$build/$name.zip"

# ---- The tests under Wine -------------------------------------------------------
if [ "${BH_WIN_TESTS:-}" = 1 ]; then
  echo "+ the test suite under Wine"
  ctest --test-dir "$build" -j"$jobs" --output-on-failure >"$build/ctest.log" 2>&1 || true
  grep -E "tests passed|tests failed|Total Test" "$build/ctest.log"
  echo "skipped, with the reason each gives:"
  # The line after gtest's "file:line: Skipped" is the test's own reason.
  awk '/^\[ RUN      \] /{name=$4} /: Skipped$/{getline why; print "  " name ": " why}' \
    "$build/Testing/Temporary/LastTest.log" | sort
  sed -n '/The following tests FAILED/,$p' "$build/ctest.log"
  grep -q "100% tests passed" "$build/ctest.log"
fi

# ---- The game in a window under Wine, in Xvfb -----------------------------------
if [ -n "${BH_WIN_SHOTS:-}" ]; then
  "$root/dist/windows/wine_shots.sh" "$stage" "$BH_WIN_SHOTS"
fi
