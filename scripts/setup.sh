#!/usr/bin/env bash
# Installs whatever a fresh Debian 12 machine lacks to build and test the game.
# (Mono's compiler and runtime serve the save-file tests: the system library's
# own binary formatter reads what the game writes, and the game reads its files.)
# (clang and its runtime libraries build the loaders' fuzz targets, scripts/fuzz.sh.)
# Idempotent: quiet and quick when everything is already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  libgmp-dev libglm-dev nlohmann-json3-dev libpugixml-dev libsqlite3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libstb-dev zlib1g-dev
  clang-format clang-tidy
  clang libclang-rt-14-dev
  mono-mcs mono-runtime
  libsdl2-dev libsdl2-mixer-dev libimgui-dev fonts-noto-cjk fonts-font-awesome xvfb xauth xdotool
  libcurl4-openssl-dev libcpp-httplib-dev libssl-dev openssl
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  log=$(mktemp)
  if ! { "${sudo_cmd[@]}" apt-get update -qq && \
         "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"; } >"$log" 2>&1; then
    cat "$log" >&2
    rm -f "$log"
    echo "setup: installing failed" >&2
    exit 1
  fi
  rm -f "$log"
fi
