#!/usr/bin/env bash
# Fetches raylib 6.0's upstream tarball from Debian's unstable suite with apt itself,
# verifies it and builds the shared library into .deps/raylib.
# The mirror is read from the machine's own apt sources at run time.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
deps="$root/.deps"
prefix="$deps/raylib"
tarball=raylib_6.0+ds.orig.tar.gz
want_sha=48063be6305afd417a7f44fc588b2f266354cb30c0073ba8fb503d5a0429688e

if [ -f "$prefix/.built" ]; then
  exit 0
fi

mirror() {
  # deb822 sources first, then one-line sources; skip security suites.
  local f uri
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk '
      /^URIs:/   { uri=$2 }
      /^Suites:/ { sec=($0 ~ /security/) }
      /^$/       { if (uri != "" && !sec) { print uri; exit } uri=""; sec=0 }
      END        { if (uri != "" && !sec) print uri }
    ' "$f" | head -n 1
  done
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    awk '$1 == "deb" && $0 !~ /security/ { for (i = 2; i <= NF; i++) if ($i ~ /^[a-z]+:\/\//) { print $i; exit } }' "$f"
  done
}

mkdir -p "$deps/apt/lists/partial" "$deps/src"
if [ ! -f "$deps/src/$tarball" ]; then
  uri=$(mirror | head -n 1)
  if [ -z "$uri" ]; then
    echo "fetch-raylib: no Debian mirror found in the machine's apt sources" >&2
    exit 1
  fi
  echo "deb-src $uri sid main" > "$deps/apt/sources.list"
  aptopts=(-o Dir::Etc::sourcelist="$deps/apt/sources.list"
           -o Dir::Etc::sourceparts=-
           -o Dir::State::Lists="$deps/apt/lists"
           -o APT::Get::List-Cleanup=0)
  apt-get "${aptopts[@]}" update -qq
  (cd "$deps/src" && apt-get "${aptopts[@]}" source --download-only -qq 'raylib=6.0+ds-2' ||
                     apt-get "${aptopts[@]}" source --download-only -qq raylib)
fi

got_sha=$(sha256sum "$deps/src/$tarball" | cut -d' ' -f1)
if [ "$got_sha" != "$want_sha" ]; then
  echo "fetch-raylib: checksum mismatch for $tarball" >&2
  echo "  expected $want_sha" >&2
  echo "  got      $got_sha" >&2
  exit 1
fi

build="$deps/raylib-build"
rm -rf "$build" "$deps/raylib-src"
mkdir -p "$deps/raylib-src"
tar -xzf "$deps/src/$tarball" -C "$deps/raylib-src" --strip-components=1
cmake -S "$deps/raylib-src" -B "$build" -DBUILD_SHARED_LIBS=ON -DPLATFORM=RGFW \
      -DBUILD_EXAMPLES=OFF -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_INSTALL_LIBDIR=lib \
      -DCMAKE_SHARED_LINKER_FLAGS="-Wl,--no-as-needed -lXrandr" > "$deps/raylib-build.log"
cmake --build "$build" -j "$(nproc)" >> "$deps/raylib-build.log"
cmake --install "$build" >> "$deps/raylib-build.log"
touch "$prefix/.built"
echo "fetch-raylib: raylib 6.0 built into $prefix"
