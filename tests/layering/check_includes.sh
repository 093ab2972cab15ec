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
backends='SDL|box2d/|sqlite3|curl/|platform/render/(sdl_|offscreen_renderer)|platform/audio/(sdl_mixer_backend|silent_backend)|platform/store/(sqlite_prefs_store|memory_prefs_store)|platform/services/desktop_|app/'
for d in $game; do forbid "$d" "$backends" "src/$d includes a backend or the app"; done

# Platform headers other than the backends' own carry no third-party types.
found=$(grep -rlE '^#include <(SDL|box2d/|sqlite3|curl/)' "$src/platform" --include='*.h' |
        grep -vE '/render/sdl_[a-z_]+\.h$')
if [ -n "$found" ]; then
  echo "platform headers that expose a third-party library:"
  echo "$found" | sed "s#^$src/#  src/#"
  status=1
fi

# The game's lower folders: shared state at the bottom, then the targets; the sound players,
# the social layer and the bot rest on the shared state alone.
others() { echo "$game" | tr ' ' '\n' | grep -vxE "$1" | paste -sd'|'; }
forbid state "($(others state))/" "src/state includes another game folder"
forbid targets "($(others 'targets|state'))/" "src/targets includes more than src/state"
for d in sound social autoplay demo; do
  forbid "$d" "($(others "$d|state"))/" "src/$d includes more than src/state"
done
exit $status
