#!/usr/bin/env bash
# Set-up, build, run and test PERM-SIM on a Debian machine.
#   scripts/permsim.sh run    install what is missing, build, start PERM_SIM
#   scripts/permsim.sh test   install what is missing, check the sources' layout, build (and
#                             the fuzz targets with clang), run every test
#   scripts/permsim.sh asan   build every test with AddressSanitizer and UBSan in build-asan
#                             and run them (by hand, not part of `test`)
#   scripts/permsim.sh format-check
#                             list the source files clang-format would change and the lines of
#                             the tests that check, skip or wait with Qt Test; exit 1 if any
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${PERMSIM_BUILD_DIR:-$root/build}
# Parallel compile and test jobs; PERMSIM_JOBS and PERMSIM_TEST_JOBS share a busy machine.
jobs=${PERMSIM_JOBS:-$(nproc)}
test_jobs=${PERMSIM_TEST_JOBS:-$jobs}

# xvfb: an X server without a screen, for the tests of starts on X (tests/app).
packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6printsupport6 libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang
  fonts-dejavu-core xdg-utils poppler-utils
  xvfb
)

# The package manager's locks. Another apt-get, apt or dpkg holds them while it works, and so do
# the automatic updates of a new machine for many minutes after its first start.
apt_locks=(/var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/lib/apt/lists/lock /var/cache/apt/archives/lock)
# Where the kernel lists the file locks that processes hold.
proc_locks=/proc/locks
# How long the set-up waits for another installation to finish, in seconds: PERMSIM_APT_LOCK_WAIT,
# checked by read_apt_lock_wait before anything is installed.
apt_lock_wait=1800

# Sets apt_lock_wait from PERMSIM_APT_LOCK_WAIT when that is set; refuses, saying so, a value that
# is not a whole number of seconds ("10m", "abc", "-5", "1.5") or one above 999999999 (31 years,
# well within the shell's arithmetic). Leading zeros are decimal, not octal.
read_apt_lock_wait() {
  [ -n "${PERMSIM_APT_LOCK_WAIT+set}" ] || return 0
  if [[ ! $PERMSIM_APT_LOCK_WAIT =~ ^0*([0-9]{1,9})$ ]]; then
    echo "PERMSIM_APT_LOCK_WAIT must be a whole number of seconds (0 to 999999999), such as 600" \
      "for 10 minutes; it is \"$PERMSIM_APT_LOCK_WAIT\". Nothing was installed or built." >&2
    return 2
  fi
  apt_lock_wait=$((10#${BASH_REMATCH[1]}))
}

# The key by which /proc/locks names a file: "major:minor:inode", the device numbers in hex of at
# least two digits. `dev` is the device number as `stat -c %D` prints it, in hex: Linux's 12-bit
# major in bits 8-19 and its 20-bit minor in bits 0-7 and 20-31, so that a minor above 255 (the
# anonymous devices of overlay and tmpfs file systems, numbered as they are mounted) keeps its
# high bits.
proc_locks_key() {
  local dev=$((16#$1)) ino=$2
  local major=$(((dev >> 8) & 0xfff))
  local minor=$(((dev & 0xff) | ((dev >> 12) & 0xfff00)))
  printf '%02x:%02x:%s' "$major" "$minor" "$ino"
}

# "pid (name)" of a process holding one of the package manager's locks, status 0; nothing and
# status 1 when none holds one; status 2 when /proc/locks cannot be read, so that nobody can tell.
# apt and dpkg take them as fcntl locks ("POSIX" or "OFDLCK" in /proc/locks, which lists them by
# device and inode, readable without root); an flock(1) on the same file does not keep them out.
apt_lock_holder() {
  local file dev ino key pid locks
  locks=$(cat "$proc_locks" 2>/dev/null) || return 2
  for file in "${apt_locks[@]}"; do
    read -r dev ino < <(stat -c '%D %i' "$file" 2>/dev/null) || continue
    key=$(proc_locks_key "$dev" "$ino")
    # A line of a lock waited for has "->" as its second field; only holders count.
    pid=$(awk -v key="$key" '($2 == "POSIX" || $2 == "OFDLCK") && $6 == key { print $5; exit }' <<<"$locks")
    if [ -n "$pid" ]; then
      echo "$pid ($(cat "/proc/$pid/comm" 2>/dev/null || echo unknown))"
      return 0
    fi
  done
  return 1
}

# The bound of the wait in words, or of a wait of at least `least` seconds when given.
apt_lock_wait_text() {
  local wait=$apt_lock_wait
  [ "$wait" -ge "${1:-0}" ] || wait=$1
  if [ "$wait" -ge 120 ] && [ $((wait % 60)) -eq 0 ]; then
    echo "$((wait / 60)) minutes"
  elif [ "$wait" -eq 1 ]; then
    echo "1 second"
  else
    echo "$wait seconds"
  fi
}

# Waits until no other installation holds the package manager, saying so once, until the
# SECONDS value `deadline`; past it, says what to do and ends the script. Where /proc/locks cannot
# be read, says that it cannot tell and leaves the waiting to apt-get's own lock timeout.
wait_for_package_manager() {
  local deadline=$1 holder status told=""
  while :; do
    status=0
    holder=$(apt_lock_holder) || status=$?
    if [ "$status" -eq 2 ]; then
      # apt-get is given a second at least (apt_lock_timeout).
      echo "Cannot read $proc_locks, so cannot tell whether another installation is using the package" \
        "manager; apt-get waits for its locks itself, up to $(apt_lock_wait_text 1) in all."
      return 0
    fi
    [ "$status" -eq 0 ] || break
    if [ -z "$told" ] && [ "$apt_lock_wait" -gt 0 ]; then
      echo "Waiting for another installation to finish: process $holder is using the package manager" \
        "(waiting up to $(apt_lock_wait_text))..."
      told=yes
    fi
    if [ "$SECONDS" -ge "$deadline" ]; then
      local held="Another installation still holds the package manager after $(apt_lock_wait_text):"
      held+=" process $holder."
      if [ "$apt_lock_wait" -eq 0 ]; then
        held="Another installation holds the package manager: process $holder. PERMSIM_APT_LOCK_WAIT is 0,"
        held+=" so this command does not wait for it."
      fi
      printf '%s\n' \
        "$held" \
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
    DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout="$(apt_lock_timeout "$deadline")" "$@" \
      || status=$?
    if [ "$status" -eq 0 ] || ! apt_lock_holder >/dev/null; then
      return "$status"
    fi
  done
}

# The seconds apt-get may wait for the dpkg lock: those left until the SECONDS value `deadline`, and
# at least 1, since apt-get takes 0 for not waiting at all and a value below 0 for waiting for ever.
apt_lock_timeout() {
  local left=$(($1 - SECONDS + 1))
  echo $((left < 1 ? 1 : left))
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
# folder) would change, and the C++ lines of tests/ that check, skip or wait with Qt Test: its
# check macros and functions (the VERIFY and COMPARE families, FAIL, EXPECT_FAIL, and the functions
# behind them: qVerify, qCompare, qFail, qExpectFail, qCaught) and SKIP (qSkip) record in Qt Test's log and return, so under GoogleTest the test passes
# (or runs on), and the TRY_ waits end in them. Tests check with GoogleTest, skip with GTEST_SKIP and
# wait with ASSERT_EVENTUALLY (tests/support/EventWait.h). In a git checkout the files are those
# git tracks; elsewhere (an exported tree) every C++ file outside the build folders.
# A perl program (run with -0777, a file at a time) that prints "file:line:text" for every line of
# a C++ file that uses Qt Test's checks as code. Comments and string and character literals (raw
# strings too) are blanked first, keeping the line ends, so that a name in them is no use; a
# digit separator (1'000) starts no literal.
qt_test_checks=$(
  cat <<'PERL'
my $code = $_;
$code =~ s{//[^\n]*|/\*.*?(?:\*/|\z)|(?<![\w'])(?:u8|[uUL])?R"([^()\\\s"]{0,16})\(.*?\)\1"|"(?:\\.|[^"\\\n])*"|(?<![\w'])'(?:\\.|[^'\\\n])*'}
  {(my $m = $&) =~ s/[^\n]/ /g; $m}gse;
my @text = split /\n/, $_, -1;
my @lines = split /\n/, $code, -1;
for my $i (0 .. $#lines) {
  print "$ARGV:", $i + 1, ":$text[$i]\n"
    if $lines[$i] =~ /\bQ(?:TRY_\w+|VERIFY(?:2|_\w+)?|COMPARE(?:_\w+)?|FAIL|SKIP|EXPECT_FAIL)\b|\b(?:QTest\s*::\s*)?q(?:Verify|Compare|Fail|Skip|ExpectFail|Caught)\b/;
}
PERL
)

format_check() {
  install_packages clang-format
  cd "$root"
  local failed=0 files=()
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -d '' files < <(git ls-files -z -- '*.cpp' '*.h')
  else
    echo "Not a git checkout: checking every C++ file outside the build folders."
    mapfile -d '' files < <(find . \( -path './build*' -o -path './.git' -o -path './Testing' \) -prune \
      -o -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)
  fi
  if [ ${#files[@]} -eq 0 ]; then
    echo "found no C++ file to check in $root" >&2
    return 1
  fi
  local changed=()
  for file in "${files[@]}"; do
    clang-format --dry-run --Werror "$file" >/dev/null 2>&1 || changed+=("$file")
  done
  if [ ${#changed[@]} -gt 0 ]; then
    printf '%s\n' "${changed[@]}"
    echo "clang-format would change ${#changed[@]} files" >&2
    failed=1
  fi
  local checks
  checks=$(find tests -type f \( -name '*.cpp' -o -name '*.h' \) -print0 2>/dev/null | sort -z \
    | xargs -0 -r perl -0777 -ne "$qt_test_checks")
  if [ -n "$checks" ]; then
    printf '%s\n' "$checks"
    echo "these tests check, skip or wait with Qt Test, whose failures GoogleTest never sees; check with" \
      "GoogleTest's, skip with GTEST_SKIP and wait with ASSERT_EVENTUALLY from tests/support/EventWait.h" >&2
    failed=1
  fi
  return "$failed"
}

main() {
  case "${1:-}" in
    run | test | asan | format-check) read_apt_lock_wait || exit $? ;;
  esac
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
}

# Sourced (by the script's own tests), it only defines its functions.
if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  main "$@"
fi
