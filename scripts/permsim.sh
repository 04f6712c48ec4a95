#!/usr/bin/env bash
# Set-up, build, run and test PERM-SIM on a Debian machine.
#   scripts/permsim.sh run    install what is missing, build, start PERM_SIM
#   scripts/permsim.sh test   install what is missing, build (and the fuzz targets with clang),
#                             run every test
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${PERMSIM_BUILD_DIR:-$root/build}
jobs=$(nproc)

packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6printsupport6 libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libfuzzer-14-dev libclang-rt-14-dev
  fonts-dejavu-core xdg-utils poppler-utils
)

install_missing() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

build_all() {
  if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
  fi
  cmake --build "$build" --parallel "$jobs"
}

# A small clang build beside the main one holding only the fuzz targets; CTest
# runs each briefly once it exists (ASan and UBSan on, as when fuzzing by hand).
fuzz=$root/build-fuzz
fuzz_targets=(casefiles_fuzzer preview_fuzzer datasections_fuzzer refdata_fuzzer graphsettings_fuzzer)
build_fuzz() {
  if [ ! -f "$fuzz/build.ninja" ]; then
    cmake -S "$root" -B "$fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_CXX_COMPILER=clang++ -DPERMSIM_FUZZ=ON -DPERMSIM_SANITIZE=ON \
      -DPERMSIM_BUILD_BENCH=OFF
  fi
  cmake --build "$fuzz" --parallel "$jobs" --target "${fuzz_targets[@]}"
}

case "${1:-}" in
  run)
    install_missing
    build_all
    exec "$build/bin/PERM_SIM"
    ;;
  test)
    install_missing
    build_all
    build_fuzz
    cd "$build"
    QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$jobs" --timeout 600
    ;;
  *)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac
