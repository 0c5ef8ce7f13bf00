#!/bin/bash
# scripts/install-deps.sh waits while another install holds the package
# manager's lock, says that it waits, and runs apt-get only once the lock is
# free, with apt-get's own wait for a lock taken in between. The script runs
# from a copy in a folder of its own, over stand-ins for the package tools
# and a lock file of the test's, so nothing is installed and no lock of the
# system is touched.
#
#   tests/install-deps-wait-test.sh <scripts/install-deps.sh>
set -uo pipefail
script=${1:?usage: install-deps-wait-test.sh <install-deps.sh>}
top=$(mktemp -d)
holder=""
trap '[ -z "$holder" ] || kill "$holder" 2> /dev/null; rm -rf "$top"' EXIT
mkdir -p "$top"/{repo/scripts,repo/node_modules,bin}
cp "$script" "$top/repo/scripts/install-deps.sh"
echo '{}' > "$top/repo/package-lock.json"
cp "$top/repo/package-lock.json" "$top/repo/node_modules/.installed-lock.json"
lock=$top/lock-frontend
touch "$lock"
# Every package is missing; apt-get notes its arguments and whether the
# lock was free when it ran.
printf '#!/bin/sh\nexit 1\n' > "$top/bin/dpkg-query"
printf '#!/bin/sh\nif flock -n "%s" true; then state=free; else state=held; fi\necho "$state $*" >> "%s"\n' "$lock" "$top/apt.log" > "$top/bin/apt-get"
printf '#!/bin/sh\nexec "$@"\n' > "$top/bin/sudo"
printf '#!/bin/sh\n[ "$1" = -k ] && echo 20G\nexit 0\n' > "$top/bin/ccache"
printf '#!/bin/sh\nexit 0\n' > "$top/bin/npm"
chmod +x "$top"/bin/*
export PATH=$top/bin:$PATH LXR_APT_LOCKS=$lock LXR_APT_WAIT=60

# until COMMAND...: runs COMMAND every 50 ms until it succeeds, for at most
# ten seconds.
until_true() {
  local i
  for ((i = 0; i < 200; i++)); do "$@" && return 0; sleep 0.05; done
  return 1
}

status=0
# A free lock: no word of waiting, apt-get at once.
out=$(bash "$top/repo/scripts/install-deps.sh" 2>&1)
if grep -q Waiting <<< "$out"; then echo "waits with the lock free:"; echo "$out"; status=1; fi
if ! grep -q '^free -o DPkg::Lock::Timeout=60 update' "$top/apt.log" 2> /dev/null; then
  echo "apt-get does not wait for a lock taken in between:"; cat "$top/apt.log"; status=1
fi
rm -f "$top/apt.log"

# A held lock: the script says that it waits and runs apt-get only after
# the holder has let go.
mkfifo "$top/release"
flock "$lock" cat "$top/release" > /dev/null &
holder=$!
until_true eval '! flock -n "$lock" true' || { echo "the lock was never taken"; exit 1; }
bash "$top/repo/scripts/install-deps.sh" > "$top/out" 2>&1 &
installer=$!
if ! until_true grep -q "Waiting for another install" "$top/out"; then
  echo "no word of waiting while the lock is held:"; cat "$top/out"; status=1
fi
if [ -s "$top/apt.log" ]; then echo "apt-get ran while the lock was held:"; cat "$top/apt.log"; status=1; fi
echo > "$top/release"
wait "$holder"
holder=""
if ! wait "$installer"; then echo "the install failed after the lock was let go:"; cat "$top/out"; status=1; fi
if ! grep -q '^free -o DPkg::Lock::Timeout=60 install' "$top/apt.log" 2> /dev/null; then
  echo "apt-get did not install after the lock was let go:"; cat "$top/apt.log" "$top/out"; status=1
fi
[ $status -eq 0 ] && echo "the package install waits for the lock and says so"
exit $status
