#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the program need.
# Idempotent: only missing packages are installed; never prompts.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev libgl-dev libxkbcommon-dev
  qt6-svg-dev libemf2svg-dev
  librsvg2-bin
  libcurl4-openssl-dev
  libhunspell-dev hunspell-en-us hunspell
  libicu-dev
  libpng-dev libjpeg-dev libgif-dev zlib1g-dev
  zip unzip
  clang libclang-rt-14-dev lld
  nodejs
  python3-pyftpdlib python3-openssl curl
  libxml2-utils
  chromium tidy
  locales-all
  libreoffice-writer-nogui
  xdg-utils
  desktop-file-utils shared-mime-info libglib2.0-bin
  fonts-liberation
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
apt_install() {
  echo "Installing: $*"
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "$@"
}

[ ${#missing[@]} -eq 0 ] || apt_install "${missing[@]}"

# The test suite's Node packages, pinned in package-lock.json: `npm ci` (no
# package scripts, so no browser is downloaded) only when node_modules does
# not hold this lock file's install. Debian's npm only when Node has none.
root=$(cd "$(dirname "$0")/.." && pwd)
command -v npm > /dev/null || apt_install npm
if ! cmp -s "$root/package-lock.json" "$root/node_modules/.installed-lock.json"; then
  (cd "$root" && npm ci --ignore-scripts --no-audit --no-fund)
  cp "$root/package-lock.json" "$root/node_modules/.installed-lock.json"
fi

# The compile cache keeps two builds of everything (the instrumented clang
# build of the tests and fuzz targets, the g++ release build), shared by every
# clone: a smaller limit is raised to fit them, a larger one is kept.
want=10G
if [ "$(numfmt --from=iec "$(ccache -k max_size)")" -lt "$(numfmt --from=iec "$want")" ]; then
  ccache -M "$want" > /dev/null
fi
