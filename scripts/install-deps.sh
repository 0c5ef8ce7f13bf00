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

# One query for all of them: a package dpkg does not know is missing too.
installed=" $(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2> /dev/null | awk '/ install ok installed$/ { printf "%s ", $1 }' || true)"
missing=()
for p in "${packages[@]}"; do
  [[ $installed == *" $p "* ]] || missing+=("$p")
done

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
# Another install (the system's own updater, a second `make`) may hold the
# package manager's locks: apt_get waits up to LXR_APT_WAIT seconds for them
# (default five minutes), says so while it waits, and has apt-get wait as
# long for a lock taken in between. A lock is seen in /proc/locks by its
# file's inode, which needs no rights over the process that holds it.
apt_wait=${LXR_APT_WAIT:-300}
apt_locks=(${LXR_APT_LOCKS:-/var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/lib/apt/lists/lock})
lock_held() {
  local id
  id=$(stat -L -c '%Hd %Ld %i' "$1" 2> /dev/null) || return 1
  awk -v id="$id" '
    function hex(s,   n, i) { n = 0; for (i = 1; i <= length(s); i++) n = n * 16 + index("0123456789abcdef", tolower(substr(s, i, 1))) - 1; return n }
    { for (f = 1; f <= NF; f++) if (split($f, part, ":") == 3 && hex(part[1]) " " hex(part[2]) " " part[3] == id) found = 1 }
    END { exit !found }' /proc/locks
}
apt_get() {
  local deadline=$((SECONDS + apt_wait)) lock told=""
  for lock in "${apt_locks[@]}"; do
    while lock_held "$lock" && [ $SECONDS -lt $deadline ]; do
      [ -n "$told" ] || echo "Waiting for another install to release the package manager ($lock), up to $apt_wait seconds"
      told=1
      sleep 1
    done
  done
  $sudo apt-get -o DPkg::Lock::Timeout="$apt_wait" "$@"
}
apt_install() {
  echo "Installing: $*"
  apt_get update -qq
  apt_get install -y -qq --no-install-recommends "$@"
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
