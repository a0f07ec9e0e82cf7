#!/bin/sh
# Installs the Debian packages that building, running, testing and benchmarking the program
# need (the benchmarks' numpy yardstick runs on Debian's numpy and OpenBLAS).
# Only packages that are absent are installed; sudo is used when not running as root.
set -eu

packages="g++ cmake make pkg-config libgtest-dev libgmock-dev libbenchmark-dev libvterm-dev \
libcups2-dev cups-daemon cups-client clang libclang-rt-14-dev nlohmann-json3-dev nettle-dev \
libmicrohttpd-dev chromium chromium-driver python3-selenium poppler-utils \
python3-numpy libopenblas0-pthread python3-threadpoolctl"

missing=""
for package in $packages; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $package"
  fi
done
[ -n "$missing" ] || exit 0

if [ "$(id -u)" -eq 0 ]; then
  run_as_root=""
elif command -v sudo >/dev/null 2>&1; then
  run_as_root="sudo"
else
  echo "install-deps: these packages are missing and neither root nor sudo is available:$missing" >&2
  exit 1
fi

echo "install-deps: installing$missing"
export DEBIAN_FRONTEND=noninteractive
$run_as_root apt-get update -qq
# shellcheck disable=SC2086
$run_as_root apt-get install -y -qq --no-install-recommends $missing
