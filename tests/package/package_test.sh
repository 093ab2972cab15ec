#!/usr/bin/env bash
# The Debian packages as a player and an operator meet them: lintian finds nothing to warn about
# and no unhardened program, apt-get installs both on this machine, the installed game plays
# headless, the installed server runs from / with its packaged settings (health check, a post
# stored, the access log written), systemd accepts the unit, and a purge leaves none of their
# files behind.
#   package_test.sh DIR   DIR holds pulp-parade_*.deb and pulp-scores_*.deb (make package)
# It installs system packages, so it runs as root only (CI's fresh machine) and skips otherwise.
set -euo pipefail

dir=$(cd "${1:?usage: package_test.sh DIR}" && pwd)
if [ "$(id -u)" -ne 0 ]; then
  echo "package test skipped: it installs packages with apt-get and needs root"
  exit 0
fi
for pkg in pulp-parade pulp-scores; do
  if dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "installed"; then
    echo "package test skipped: $pkg is already installed here and is left alone"
    exit 0
  fi
done
game_deb=$(ls "$dir"/pulp-parade_*_*.deb)
server_deb=$(ls "$dir"/pulp-scores_*_*.deb)

fail() {
  echo "package test FAILED: $*" >&2
  exit 1
}

# One package test at a time on a machine: they install and purge the same packages.
exec 9>/var/lock/pulp-parade-package-test.lock
flock 9

echo "== lintian"
# No tag is suppressed: any error or warning fails the test, and so does any hardening tag,
# information ones included (fortified calls, bind-now), since the release build is hardened.
lintian_out=$(lintian --display-info "$game_deb" "$server_deb" 2>&1 |
  grep -v '^running with root privileges' || true)
failing=$(grep -E '^[EW]: |hardening-' <<<"$lintian_out" || true)
[ -z "$failing" ] || fail "lintian reports:"$'\n'"$failing"
echo "lintian: no errors, no warnings, no hardening tags${lintian_out:+; information:}"
[ -z "$lintian_out" ] || echo "$lintian_out"

work=$(mktemp -d)
installed=0
cleanup() {
  if [ "$installed" -eq 1 ]; then
    [ -n "${server_pid:-}" ] && kill "$server_pid" 2>/dev/null || true
    DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq pulp-parade pulp-scores >/dev/null 2>&1 || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

echo "== apt-get install"
start=$(date +%s%N)
installed=1
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq -o DPkg::Lock::Timeout=300 \
  "$game_deb" "$server_deb" >"$work/apt.log" 2>&1 || fail "apt-get install: $(cat "$work/apt.log")"
# The first frame of the installed game, run from / so nothing is found through the tree.
(cd / && /usr/games/pulp-parade --headless --frames 1 --data-dir "$work/first") \
  >"$work/first.log" 2>&1 || fail "first frame: $(cat "$work/first.log")"
first_frame_ms=$((($(date +%s%N) - start) / 1000000))
echo "apt-get install to the first frame: $first_frame_ms ms"
for pkg in pulp-parade pulp-scores; do
  printf '%s installed size: %s KiB\n' "$pkg" "$(dpkg-query -W -f='${Installed-Size}' "$pkg")"
done
dpkg -L pulp-parade pulp-scores | sort -u >"$work/files"
echo /var/lib/pulp-scores >>"$work/files"
echo /var/log/pulp-scores >>"$work/files"

echo "== the installed game"
/usr/games/pulp-parade --version | grep -Eq '^pulp-parade [0-9.]+ \(commit [^)]+\)$' ||
  fail "pulp-parade --version"
# About ten seconds of play by the bot, headless, with the installed content and art.
(cd / && /usr/games/pulp-parade --headless --autoplay --frames 600 --data-dir "$work/play") \
  >"$work/play.log" 2>&1 || fail "headless play: $(cat "$work/play.log")"
! grep -E "cannot|no art manifest" "$work/play.log" "$work/play/pulp-parade.log" ||
  fail "the installed game misses some of its data"
[ -s "$work/play/prefs.db" ] || fail "the installed game saved nothing"
echo "the game played 600 frames headless"
# The drawing module is installed beside the program: a headless screenshot draws through it,
# and a headless run that draws nothing loads neither it nor SDL.
printf 'frames 2\nscreenshot %s\n' "$work/shot.png" >"$work/shot.txt"
(cd / && /usr/games/pulp-parade --headless --script "$work/shot.txt" --data-dir "$work/shot") \
  >"$work/shot.log" 2>&1 || fail "headless screenshot: $(cat "$work/shot.log")"
[ -s "$work/shot.png" ] || fail "the installed game drew no screenshot"
(cd / && LD_DEBUG=libs /usr/games/pulp-parade --headless --frames 1 --data-dir "$work/bare") \
  >/dev/null 2>"$work/libs.log" || fail "bare headless run: $(tail -3 "$work/libs.log")"
! grep -E "libSDL2|libpp_render_sdl" "$work/libs.log" || fail "a headless run loaded SDL"
echo "the installed game draws through its drawing module, and loads it only to draw"
# What software centres read: the metainfo must validate (lintian checks the desktop entry).
appstreamcli validate --no-net /usr/share/metainfo/com.brackenfold.wrenbarrow.metainfo.xml \
  >"$work/appstream.log" 2>&1 || fail "metainfo: $(cat "$work/appstream.log")"
echo "the metainfo validates"

echo "== the installed server"
getent passwd pulp-scores >/dev/null || fail "no system user pulp-scores"
[ "$(stat -c %U /var/lib/pulp-scores)" = pulp-scores ] || fail "/var/lib/pulp-scores not its own"
/usr/bin/pulp-scores --version | grep -Eq '^pulp-scores [0-9.]+ \(commit [^)]+\)$' ||
  fail "pulp-scores --version"
# The packaged settings with a free port instead of 8088, which a developer's server may hold.
port_file=/var/lib/pulp-scores/package-test.port
(cd / && exec setpriv --reuid pulp-scores --regid pulp-scores --init-groups \
  /usr/bin/pulp-scores \
  --config /etc/pulp-scores/pulp-scores.conf --listen 127.0.0.1:0 --port-file "$port_file") \
  >"$work/server.log" 2>&1 &
server_pid=$!
for _ in $(seq 100); do
  [ -s "$port_file" ] && break
  kill -0 "$server_pid" 2>/dev/null || fail "the server stopped: $(cat "$work/server.log")"
  sleep 0.1
done
base="http://127.0.0.1:$(cat "$port_file")"
[ "$(curl -s "$base/healthz")" = ok ] || fail "health check: $(cat "$work/server.log")"
answer=$(curl -s -d idDevice=package-test -d name=Tester -d score=42 -d weapon=1 -d indexAvatar=3 \
  "$base/Harrowmoor/Kestrelpaw/PostScore.php")
[ "$answer" = Done ] || fail "post answered '$answer'"
mine=$(curl -s -d idDevice=package-test "$base/Harrowmoor/Kestrelpaw/GetMyScore.php")
grep -q "Tester" <<<"$mine" || fail "the post is not stored: '$mine'"
# The access log is written out every 100 ms: give it a few of those.
for _ in $(seq 30); do
  grep -q 'PostScore.php" 200' /var/log/pulp-scores/access.log && break
  sleep 0.1
done
grep -q 'PostScore.php" 200' /var/log/pulp-scores/access.log || fail "no access log line"
ls /var/lib/pulp-scores | grep -q . || fail "no database in /var/lib/pulp-scores"
kill "$server_pid"
wait "$server_pid" || fail "the server did not stop cleanly: $(cat "$work/server.log")"
server_pid=
echo "health check answered, a post stored in /var/lib/pulp-scores, access log written"

echo "== systemd-analyze verify"
systemd-analyze verify /lib/systemd/system/pulp-scores.service >"$work/verify.log" 2>&1 ||
  fail "$(cat "$work/verify.log")"
[ ! -s "$work/verify.log" ] || fail "systemd-analyze: $(cat "$work/verify.log")"
echo "the unit verifies"

echo "== apt-get purge"
DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq -o DPkg::Lock::Timeout=300 \
  pulp-parade pulp-scores >"$work/purge.log" 2>&1 || fail "purge: $(cat "$work/purge.log")"
installed=0
# Directories other packages share (/usr/share/doc, /etc, ...) stay; nothing of ours may.
left=()
while read -r path; do
  [ -e "$path" ] || [ -L "$path" ] || continue
  [ -d "$path" ] && ! [[ "$path" =~ pulp ]] && continue
  left+=("$path")
done <"$work/files"
[ ${#left[@]} -eq 0 ] || fail "left after purge: ${left[*]}"
echo "purge left nothing behind (the system user pulp-scores stays, as Debian keeps system users)"
echo "package test passed"
