#!/usr/bin/env bash
# The packages' figures with the machine's load: lintian's whole output (information tags
# included), the hardening of every program they carry, the size of each .deb and of its
# install, and the time from `apt-get install ./FILE.deb` to the installed game's first frame
# (headless, run from /), over ROUNDS installs and purges (median, lowest, highest).
#   scripts/package-figures.sh [DIR, build] [ROUNDS, 3]   DIR holds the two .deb files (make package)
# It installs and purges system packages, so it runs as root and never beside installed ones.
set -euo pipefail

dir=$(cd "${1:-build}" && pwd)
rounds=${2:-3}
[ "$(id -u)" -eq 0 ] || { echo "package figures: run as root (apt-get install and purge)" >&2; exit 1; }
for pkg in pulp-parade pulp-scores; do
  if dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "installed"; then
    echo "package figures: $pkg is installed here already; it is left alone" >&2
    exit 1
  fi
done
game_deb=$(ls "$dir"/pulp-parade_*_*.deb)
server_deb=$(ls "$dir"/pulp-scores_*_*.deb)
# The package test installs the same packages: one of the two at a time.
exec 9>/var/lock/pulp-parade-package-test.lock
flock 9
work=$(mktemp -d)
purge() {
  DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq -o DPkg::Lock::Timeout=300 \
    pulp-parade pulp-scores >/dev/null 2>&1 || true
}
trap 'purge; rm -rf "$work"' EXIT

echo "== machine"
uptime
echo "== lintian --display-info"
lintian --display-info "$game_deb" "$server_deb" 2>&1 | grep -v '^running with root privileges' |
  sed 's/^/  /' >"$work/lintian" || true
if [ -s "$work/lintian" ]; then cat "$work/lintian"; else echo "  (no tags)"; fi

echo "== hardening of the programs"
for deb in "$game_deb" "$server_deb"; do
  mkdir -p "$work/x" && dpkg-deb -x "$deb" "$work/x"
done
for program in "$work"/x/usr/games/pulp-parade "$work"/x/usr/bin/pulp-scores; do
  headers=$(readelf -W -h -l -d "$program")
  symbols=$(readelf -W --dyn-syms "$program")
  flags=()
  grep -q 'Type:.*DYN' <<<"$headers" && flags+=(PIE)
  grep -q GNU_RELRO <<<"$headers" && flags+=(relro)
  grep -Eq 'BIND_NOW|FLAGS.*NOW' <<<"$headers" && flags+=(bindnow)
  grep -q '__stack_chk_fail' <<<"$symbols" && flags+=(stack-protector)
  fortified=$(grep -Ec '__[a-z0-9_]+_chk(@|$| )' <<<"$symbols" || true)
  flags+=("fortified-calls:$fortified")
  # The control-flow protection note survives the link only when every object linked in has it;
  # Debian 12's C start files (Scrt1.o, crti.o) do not, so "no" here says nothing of our own
  # code's -fcf-protection.
  if grep -q 'x86 feature: IBT, SHSTK' <(readelf -W -n "$program"); then
    flags+=(cet-note:yes)
  else
    flags+=(cet-note:no)
  fi
  echo "  ${program#"$work"/x}: ${flags[*]}"
done

echo "== sizes"
for deb in "$game_deb" "$server_deb"; do
  printf '  %s: %s KiB as a file\n' "$(basename "$deb")" $(($(stat -c %s "$deb") / 1024))
done

echo "== apt-get install to the first frame ($rounds rounds)"
times=()
for round in $(seq "$rounds"); do
  start=$(date +%s%N)
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq -o DPkg::Lock::Timeout=300 \
    "$game_deb" "$server_deb" >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; exit 1; }
  (cd / && /usr/games/pulp-parade --headless --frames 1 --data-dir "$work/first-$round") \
    >"$work/first.log" 2>&1 || { cat "$work/first.log"; exit 1; }
  ms=$((($(date +%s%N) - start) / 1000000))
  times+=("$ms")
  echo "  round $round: $ms ms"
  if [ "$round" -eq 1 ]; then
    for pkg in pulp-parade pulp-scores; do
      printf '  %s installed size: %s KiB\n' "$pkg" "$(dpkg-query -W -f='${Installed-Size}' "$pkg")"
    done
  fi
  purge
done
sorted=$(printf '%s\n' "${times[@]}" | sort -n)
echo "  median $(sed -n "$(((rounds + 1) / 2))p" <<<"$sorted") ms," \
  "lowest $(head -1 <<<"$sorted") ms, highest $(tail -1 <<<"$sorted") ms"
echo "== machine"
uptime
