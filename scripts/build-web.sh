#!/usr/bin/env bash
# Builds the game for the browser into build/web/play: the page, its script, the WebAssembly
# and the packed assets under names that carry their content's hash, each beside a gzip copy.
# Needs the native release build's generated art (build/bin/art) and Debian's emscripten.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${WEB_OUT:-$root/build/web}  # WEB_OUT: another folder, e.g. to time a clean build
art=$root/build/bin/art
jobs=${JOBS:-$(nproc)}

command -v emcmake >/dev/null || { echo "emscripten is not installed (scripts/install-deps.sh)"; exit 1; }
[ -d "$art" ] || { echo "no generated art in $art: build the release preset first"; exit 1; }

bash "$root/scripts/web-sources.sh" "$out/sources"
export NODE_PATH=/usr/share/nodejs  # Debian's acorn, for emscripten's -O2 passes
if [ ! -f "$out/cmake/build.ninja" ]; then
  emcmake cmake -S "$root" -B "$out/cmake" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPP_WERROR=ON \
    -DPP_WEB_SOURCES="$out/sources/src" -DPP_WEB_ART_DIR="$art" -DPP_BIN_DIR="$out/cmake/bin" >/dev/null
fi
cmake --build "$out/cmake" -j "$jobs" --target pulp-parade

# Hashed names, so the server can let browsers keep them for good; the page itself revalidates.
rm -rf "$out/play.tmp"
mkdir -p "$out/play.tmp"
bin=$out/cmake/bin
declare -A named
for ext in js wasm data; do
  hash=$(sha256sum "$bin/pulp-parade.$ext" | cut -c1-12)
  named[$ext]=pulp-parade.$hash.$ext
  cp "$bin/pulp-parade.$ext" "$out/play.tmp/${named[$ext]}"
done
# The page's script is a file of its own (the server's policy allows no inline script).
sed -e "s/@GAME_JS@/${named[js]}/g" -e "s/@GAME_WASM@/${named[wasm]}/g" \
  -e "s/@GAME_DATA@/${named[data]}/g" "$root/web/page.js" >"$out/play.tmp/page.js"
page_js=page.$(sha256sum "$out/play.tmp/page.js" | cut -c1-12).js
mv "$out/play.tmp/page.js" "$out/play.tmp/$page_js"
sed -e "s/@PAGE_JS@/$page_js/g" "$root/web/index.html" >"$out/play.tmp/index.html"
for f in "$out/play.tmp"/*; do gzip -9 -n -k "$f"; done
rm -rf "$out/play"
mv "$out/play.tmp" "$out/play"
echo "web build: $out/play"
