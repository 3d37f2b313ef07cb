#!/usr/bin/env bash
# Fetches raylib 6.0's upstream tarball from Debian's unstable suite with apt itself,
# verifies it, applies the project's patches (patches/raylib/*.patch, in name order) and
# builds the shared library into .deps/raylib.
# The mirror is read from the machine's own apt sources at run time.
#
#   fetch-raylib.sh          the release build, .deps/raylib
#   fetch-raylib.sh asan     the same sources under AddressSanitizer, .deps/raylib-asan
#
# The prefix's .built stamp holds a checksum of this script and the patches, so a build
# from another patch set is redone.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
deps="$root/.deps"
variant=${1:-}
case "$variant" in
  "") suffix=""; build_type=Release; cflags="" ;;
  asan) suffix="-asan"; build_type=RelWithDebInfo; cflags="-fsanitize=address -fno-omit-frame-pointer" ;;
  *) echo "fetch-raylib: unknown variant '$variant'" >&2; exit 2 ;;
esac
prefix="$deps/raylib$suffix"
tarball=raylib_6.0+ds.orig.tar.gz
want_sha=48063be6305afd417a7f44fc588b2f266354cb30c0073ba8fb503d5a0429688e

patches=("$root"/patches/raylib/*.patch)
[ -e "${patches[0]}" ] || patches=()
stamp=$(cat "$0" ${patches[@]+"${patches[@]}"} | sha256sum | cut -d' ' -f1)
if [ -f "$prefix/.built" ] && [ "$(cat "$prefix/.built")" = "$stamp" ]; then
  touch "$prefix/.built"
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

build="$deps/raylib-build$suffix"
src="$deps/raylib-src$suffix"
rm -rf "$build" "$src" "$prefix"
mkdir -p "$src"
tar -xzf "$deps/src/$tarball" -C "$src" --strip-components=1
for p in ${patches[@]+"${patches[@]}"}; do
  patch -s -p1 -d "$src" < "$p"
done
log="$deps/raylib-build$suffix.log"
cmake=${CMAKE:-cmake}
"$cmake" -S "$src" -B "$build" -DBUILD_SHARED_LIBS=ON -DPLATFORM=RGFW \
      -DBUILD_EXAMPLES=OFF -DCMAKE_BUILD_TYPE=$build_type \
      -DCMAKE_C_FLAGS="$cflags" \
      -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_INSTALL_LIBDIR=lib \
      -DCMAKE_SHARED_LINKER_FLAGS="-Wl,--no-as-needed -lXrandr $cflags" > "$log"
"$cmake" --build "$build" -j "$(nproc)" >> "$log"
"$cmake" --install "$build" >> "$log"
echo "$stamp" > "$prefix/.built"
echo "fetch-raylib: raylib 6.0${variant:+ ($variant)} built into $prefix with ${#patches[@]} patches"
