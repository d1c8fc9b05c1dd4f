#!/bin/sh
# Installs the Debian packages the build needs, and only those that are
# missing. Runs apt-get as root, or through sudo for other users.
set -eu

packages="g++ make cmake clang libclang-rt-14-dev clang-format libgtest-dev libgmock-dev libbenchmark-dev qt6-base-dev qt6-svg-dev libqcustomplot-dev xvfb xauth libceres-dev libnlopt-cxx-dev nlohmann-json3-dev pybind11-dev python3-dev python3-numpy python3-pytest python3-dask python3-distributed python3-matplotlib python3-pip python3-venv python3-setuptools python3-wheel"

missing=""
for pkg in $packages; do
    status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
    case "$status" in
        *"install ok installed"*) ;;
        *) missing="$missing $pkg" ;;
    esac
done

[ -z "$missing" ] && exit 0

echo "Installing missing Debian packages:$missing"
if [ "$(id -u)" -eq 0 ]; then
    run_as_root=""
elif command -v sudo >/dev/null 2>&1; then
    run_as_root="sudo"
else
    echo "error: packages$missing are missing and neither root nor sudo is available" >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
$run_as_root apt-get update -q
# shellcheck disable=SC2086
$run_as_root apt-get install -y -q --no-install-recommends $missing
