#!/usr/bin/env bash
# Fetches the sources of the third-party libraries the browser build compiles itself, from
# Debian's archive through a source list of its own, into DIR (once: a folder that holds them
# is left alone). Usage: scripts/web-sources.sh DIR
set -euo pipefail

dir=$1
packages=(box2d nlohmann-json3 libstb utf8proc)
mkdir -p "$dir"
cd "$dir"
all_there=1
for p in "${packages[@]}"; do [ -d "src/$p" ] || all_there=0; done
[ $all_there -eq 1 ] && exit 0

# The machine's list names binary packages only: the same archives, for sources.
mkdir -p apt/sources.list.d apt/lists/partial apt/cache/archives/partial
sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources \
  >apt/sources.list.d/debian.sources
apt_opts=(-o "Dir::Etc::SourceParts=$PWD/apt/sources.list.d" -o Dir::Etc::SourceList=/dev/null
  -o "Dir::State::Lists=$PWD/apt/lists" -o "Dir::Cache=$PWD/apt/cache"
  -o APT::Sandbox::User=root)  # the files land in our own folder, which _apt cannot enter
apt-get "${apt_opts[@]}" -qq update
mkdir -p download src
for p in "${packages[@]}"; do
  [ -d "src/$p" ] && continue
  (cd download && apt-get "${apt_opts[@]}" -qq source --download-only "$p")
  orig=$(ls download/"${p}"_*.orig.tar.* | head -n 1)
  mkdir -p "src/$p.tmp"
  tar -xf "$orig" -C "src/$p.tmp" --strip-components=1
  mv "src/$p.tmp" "src/$p"
done
