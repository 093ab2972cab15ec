#!/usr/bin/env bash
# Which way includes may go (see src/README.md). Prints every include that breaks a rule and
# exits 1 when there is one.
#   check_includes.sh SOURCE_DIR
set -u
src="$1/src"
status=0
game="state scene throwing targets mixer economy rewards ranking social sound autoplay demo"

# Prints the includes of folder $1 that match the extended regex $2, with the rule $3.
forbid() {
  local found
  found=$(grep -rnE --include='*.h' --include='*.cpp' "^#include [<\"]($2)" "$src/$1" 2>/dev/null)
  if [ -n "$found" ]; then
    echo "$3:"
    echo "$found" | sed "s#^$src/#  src/#"
    status=1
  fi
}

game_re=$(echo "$game app" | sed 's/ /|/g')
# The engine knows nothing of the game or the app.
forbid platform "($game_re)/" "src/platform includes game or app code"

# Backend headers and third-party libraries stay behind the platform's interfaces.
backends='SDL|box2d/|sqlite3|curl/|platform/render/(sdl_|offscreen_renderer)|platform/audio/(sdl_mixer_backend|silent_backend|audio_module)|platform/device/loadable_module|platform/store/(sqlite_prefs_store|memory_prefs_store)|platform/services/desktop_|app/'
for d in $game; do forbid "$d" "$backends" "src/$d includes a backend or the app"; done

# Platform headers other than the backends' own carry no third-party types.
found=$(grep -rlE '^#include <(SDL|box2d/|sqlite3|curl/)' "$src/platform" --include='*.h' |
        grep -vE '/render/sdl_[a-z_]+\.h$')
if [ -n "$found" ]; then
  echo "platform headers that expose a third-party library:"
  echo "$found" | sed "s#^$src/#  src/#"
  status=1
fi

# The game's folders, lowest first: each includes only folders before it. The sound players, the
# social layer, the bot and the demo rest on the shared state alone.
order="state targets scene mixer throwing ranking economy rewards"
below="state"
for d in $order; do
  if [ "$d" != state ]; then
    forbid "$d" "($(echo "$game" | tr ' ' '\n' | grep -vxE "$d|$below" | paste -sd'|'))/" \
      "src/$d includes a folder above it (it may include: ${below//|/, })"
    below="$below|$d"
  fi
done
forbid state "($(echo "$game" | tr ' ' '\n' | grep -vx state | paste -sd'|'))/" \
  "src/state includes another game folder"
for d in sound social autoplay demo; do
  forbid "$d" "($(echo "$game" | tr ' ' '\n' | grep -vxE "$d|state" | paste -sd'|'))/" \
    "src/$d includes more than src/state"
done
exit $status
