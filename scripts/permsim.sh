#!/usr/bin/env bash
# Set-up, build, run and test PERM-SIM on a Debian machine.
#   scripts/permsim.sh run    install what is missing, build, start PERM_SIM
#   scripts/permsim.sh test   install what is missing, check the sources' layout, build (and
#                             the fuzz targets with clang), run every test
#   scripts/permsim.sh asan   build every test with AddressSanitizer and UBSan in build-asan
#                             and run them (by hand, not part of `test`)
#   scripts/permsim.sh format-check
#                             list the source files clang-format would change and the tests
#                             that wait with Qt Test's QTRY_ macros; exit 1 if any
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${PERMSIM_BUILD_DIR:-$root/build}
# Parallel compile and test jobs; PERMSIM_JOBS and PERMSIM_TEST_JOBS share a busy machine.
jobs=${PERMSIM_JOBS:-$(nproc)}
test_jobs=${PERMSIM_TEST_JOBS:-$jobs}

packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6printsupport6 libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang
  fonts-dejavu-core xdg-utils poppler-utils
)

# The package manager's locks. Another apt-get, apt or dpkg holds them while it works, and so do
# the automatic updates of a new machine for many minutes after its first start.
apt_locks=(/var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/lib/apt/lists/lock /var/cache/apt/archives/lock)
# How long the set-up waits for another installation to finish, in seconds.
apt_lock_wait=${PERMSIM_APT_LOCK_WAIT:-1800}

# "pid (name)" of a process holding one of the package manager's locks, or nothing. apt and dpkg
# take them as fcntl locks ("POSIX" or "OFDLCK" in /proc/locks, which lists them by device and
# inode, readable without root); an flock(1) on the same file does not keep them out.
apt_lock_holder() {
  local file dev ino key pid
  for file in "${apt_locks[@]}"; do
    read -r dev ino < <(stat -c '%D %i' "$file" 2>/dev/null) || continue
    key=$(printf '%02x:%02x:%s' $(((0x$dev >> 8) & 0xfff)) $((0x$dev & 0xff)) "$ino")
    # A line of a lock waited for has "->" as its second field; only holders count.
    pid=$(awk -v key="$key" '($2 == "POSIX" || $2 == "OFDLCK") && $6 == key { print $5; exit }' /proc/locks)
    if [ -n "$pid" ]; then
      echo "$pid ($(cat "/proc/$pid/comm" 2>/dev/null || echo unknown))"
      return 0
    fi
  done
}

# The bound of the wait in words.
apt_lock_wait_text() {
  if [ "$apt_lock_wait" -ge 120 ] && [ $((apt_lock_wait % 60)) -eq 0 ]; then
    echo "$((apt_lock_wait / 60)) minutes"
  else
    echo "$apt_lock_wait seconds"
  fi
}

# Waits until no other installation holds the package manager, saying so once, until the
# SECONDS value `deadline`; past it, says what to do and ends the script.
wait_for_package_manager() {
  local deadline=$1 holder told=""
  while holder=$(apt_lock_holder) && [ -n "$holder" ]; do
    if [ -z "$told" ]; then
      echo "Waiting for another installation to finish: process $holder is using the package manager" \
        "(waiting up to $(apt_lock_wait_text))..."
      told=yes
    fi
    if [ "$SECONDS" -ge "$deadline" ]; then
      printf '%s\n' \
        "Another installation still holds the package manager after $(apt_lock_wait_text): process $holder." \
        "Let it finish (if it asks a question, answer it in its own window; the automatic updates of a" \
        "new machine end by themselves), or end it if it hangs; then run this command again." \
        "PERMSIM_APT_LOCK_WAIT sets how long to wait, in seconds." >&2
      exit 1
    fi
    sleep 2
  done
  [ -z "$told" ] || echo "The other installation has finished."
}

# apt-get with the given arguments, once no other installation holds the package manager. The
# lock may be taken again between the look and apt-get's own start: apt-get waits for the
# dpkg lock (DPkg::Lock::Timeout) but fails at once on that of its lists, so a failure while
# another process holds a lock means waiting again, within the same bound.
apt_get() {
  local deadline=$((SECONDS + apt_lock_wait)) status
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  while :; do
    wait_for_package_manager "$deadline"
    status=0
    DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=$((deadline - SECONDS + 1)) "$@" || status=$?
    if [ "$status" -eq 0 ] || [ -z "$(apt_lock_holder)" ]; then
      return "$status"
    fi
  done
}

# Installs those of the named packages that are not installed yet.
install_packages() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  apt_get update -qq
  apt_get install -y -qq --no-install-recommends "${missing[@]}"
}

# libFuzzer and the sanitizer runtimes come in packages named by clang's major version, so
# they are chosen by the clang that is installed (clang itself first, when it is missing).
install_missing() {
  install_packages "${packages[@]}"
  local major
  major=$(clang --version | sed -n 's/.*clang version \([0-9][0-9]*\)\..*/\1/p' | head -n 1)
  if [ -z "$major" ]; then
    echo "cannot tell the version of the installed clang" >&2
    exit 1
  fi
  install_packages "libfuzzer-$major-dev" "libclang-rt-$major-dev"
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

# The whole suite with AddressSanitizer and UndefinedBehaviorSanitizer, in a build folder of
# its own. Leaks are not reported: Qt and fontconfig keep caches until the process ends.
asan=$root/build-asan
run_asan() {
  if [ ! -f "$asan/build.ninja" ]; then
    cmake -S "$root" -B "$asan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPERMSIM_SANITIZE=ON \
      -DPERMSIM_BUILD_BENCH=OFF
  fi
  cmake --build "$asan" --parallel "$jobs"
  cd "$asan"
  ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
    QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$test_jobs" --timeout 1800 -E fuzz_brief
}

# The C++ files of the repository that clang-format (with the .clang-format beside this
# folder) would change, and the lines of tests/ that wait with a QTRY_ macro: those end in
# QVERIFY, which under GoogleTest returns from the test without failing it, so a wait that
# runs out would pass. Tests wait with ASSERT_EVENTUALLY (tests/support/EventWait.h).
format_check() {
  install_packages clang-format
  cd "$root"
  local failed=0
  local changed=()
  while IFS= read -r -d '' file; do
    clang-format --dry-run --Werror "$file" >/dev/null 2>&1 || changed+=("$file")
  done < <(git ls-files -z -- '*.cpp' '*.h')
  if [ ${#changed[@]} -gt 0 ]; then
    printf '%s\n' "${changed[@]}"
    echo "clang-format would change ${#changed[@]} files" >&2
    failed=1
  fi
  local waits
  if waits=$(grep -rn 'QTRY_' tests); then
    printf '%s\n' "$waits"
    echo "these tests wait with QTRY_ macros, whose failures GoogleTest never sees;" \
      "wait with ASSERT_EVENTUALLY from tests/support/EventWait.h instead" >&2
    failed=1
  fi
  return "$failed"
}

case "${1:-}" in
  run)
    install_missing
    build_all
    exec "$build/bin/PERM_SIM"
    ;;
  test)
    install_missing
    format_check
    build_all
    build_fuzz
    cd "$build"
    QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$test_jobs" --timeout 600
    ;;
  asan)
    install_missing
    run_asan
    ;;
  format-check)
    format_check
    ;;
  *)
    echo "usage: $0 run|test|asan|format-check" >&2
    exit 2
    ;;
esac
