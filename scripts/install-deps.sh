#!/usr/bin/env bash
# Installs the Debian packages a use of the tree needs:
#   install-deps.sh run    what building and running the game and the score server need (make run)
#   install-deps.sh test   that, and the tools of the tests and benchmarks (make test, make bench)
# Only missing packages are installed; a machine that has them all is left alone.
set -euo pipefail

run_packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libbox2d-dev libsqlite3-dev libcurl4-openssl-dev nlohmann-json3-dev libstb-dev
  libmicrohttpd-dev libssl-dev libcli11-dev libpq-dev libutf8proc-dev
  libfontconfig-dev fonts-dejavu-core fonts-noto-color-emoji
)
# Formatting and clang-tidy, unit tests and benchmarks; the peers the server is measured against (PostgreSQL,
# Redis, wrk), the browser and LÖVE the tests compare with, nginx as a TLS proxy in front of it; clang for the fuzz targets;
# lintian, appstream, Xvfb and xauth for the package and window tests; emscripten for the browser build;
# iproute2's ip for the server test that gives a network namespace many addresses; lld, which links
# the large test programs several times faster.
test_packages=(
  clang-format clang-tidy libcpp-httplib-dev libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  postgresql redis-server redis-tools wrk chromium love nginx
  lintian appstream xvfb xauth curl fonts-wqy-microhei emscripten iproute2 lld
)

case "${1:-test}" in
  run) packages=("${run_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
  *)
    echo "usage: $0 [run|test]" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
