#!/usr/bin/env bash
# Checks of the set-up script's functions. permsim_script_test.sh GROUP SCRIPT HOLDER runs the
# checks of GROUP against SCRIPT (scripts/permsim.sh, sourced), with HOLDER (hold_fcntl_lock) to
# hold a lock of the package manager's kind. Exit status 0: all passed, 77: cannot run here.
group=$1
script=$2
holder=$3

# shellcheck source=../../scripts/permsim.sh
source "$script"
# The script stops at its first failing command; these checks go on and count.
set +e

failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}
expect_eq() { [ "$2" = "$3" ] || fail "$1: expected [$2], got [$3]"; }
expect_contains() { [[ $3 == *"$2"* ]] || fail "$1: expected [$2] in [$3]"; }
expect_lacks() { [[ $3 != *"$2"* ]] || fail "$1: did not expect [$2] in [$3]"; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Stand-ins for what would change the machine: each call is written to $scratch/calls.
stub_the_machine() {
  : >"$scratch/calls"
  apt-get() { echo "apt-get $*" >>"$scratch/calls"; }
  dpkg-query() { return 1; }  # every package missing, so every one is installed
  clang() { echo "Debian clang version 14.0.6"; }
  cmake() { echo "cmake $*" >>"$scratch/calls"; }
  ctest() { echo "ctest $*" >>"$scratch/calls"; }
  format_check() { echo "format_check" >>"$scratch/calls"; }
  id() { echo 0; }
  build=$scratch/build
  fuzz=$scratch/fuzz
  mkdir -p "$build"
  apt_locks=("$scratch/no-lock")
}

# Starts HOLDER on `file`; sets holder_pid and the coprocess's pipes in HOLD.
hold_lock() {
  coproc HOLD { exec "$holder" "$1"; }
  holder_pid=$HOLD_PID
  local said=""
  read -r -t 60 -u "${HOLD[0]}" said
  expect_eq "the lock holder started on $1" locked "$said"
}
release_lock() {
  local pid=$holder_pid
  eval "exec ${HOLD[1]}>&-"
  wait "$pid"
}

case $group in
LockWaitSetting)
  # Values that are no whole number of seconds are refused before anything is installed.
  for value in 10m abc -5 1.5 "" " 60" 0x10 1234567890; do
    out=$( (PERMSIM_APT_LOCK_WAIT=$value read_apt_lock_wait) 2>&1)
    expect_eq "status for \"$value\"" 2 "$?"
    expect_contains "message for \"$value\"" "whole number of seconds" "$out"
    expect_contains "message for \"$value\"" "\"$value\"" "$out"
  done
  # Whole numbers are read as decimal seconds; without the variable the wait is 30 minutes.
  while read -r value seconds; do
    got=$(PERMSIM_APT_LOCK_WAIT=$value read_apt_lock_wait && echo "$apt_lock_wait")
    expect_eq "seconds read from \"$value\"" "$seconds" "$got"
  done <<'ROWS'
600 600
010 10
08 8
0 0
0000000000600 600
999999999 999999999
ROWS
  got=$(unset PERMSIM_APT_LOCK_WAIT && read_apt_lock_wait && echo "$apt_lock_wait")
  expect_eq "seconds without PERMSIM_APT_LOCK_WAIT" 1800 "$got"

  # Through the commands: a refused value stops each of them before it installs or builds.
  for command in run test asan format-check; do
    for value in 10m abc; do
      stub_the_machine
      out=$( (PERMSIM_APT_LOCK_WAIT=$value main "$command") 2>&1)
      expect_eq "status of $command with \"$value\"" 2 "$?"
      expect_contains "message of $command with \"$value\"" "whole number of seconds" "$out"
      expect_eq "what $command did with \"$value\"" "" "$(cat "$scratch/calls")"
    done
  done
  # An accepted value bounds apt-get's own wait for its lock and the test command goes on.
  stub_the_machine
  out=$( (PERMSIM_APT_LOCK_WAIT=010 main test) 2>&1)
  expect_eq "status of test with 010" 0 "$?"
  calls=$(cat "$scratch/calls")
  expect_contains "apt-get's lock timeout with 010" "apt-get -o DPkg::Lock::Timeout=1" "$calls"
  timeout=$(sed -n 's/.*DPkg::Lock::Timeout=\([0-9]*\) install.*/\1/p' "$scratch/calls" | head -n 1)
  [ -n "$timeout" ] && [ "$timeout" -ge 1 ] && [ "$timeout" -le 11 ] || fail "lock timeout $timeout not in 1..11"
  expect_contains "the build after installing" "cmake --build $build" "$calls"
  expect_contains "the tests after building" "ctest --output-on-failure" "$calls"
  ;;

LockKeys)
  # /proc/locks prints MAJOR:MINOR of the kernel's dev_t in hex, at least two digits each;
  # stat prints st_dev, the minor's low byte in bits 0-7, the major in 8-19, the minor's
  # remaining 12 bits in 20-31.
  while read -r dev ino key; do
    expect_eq "key of device $dev" "$key" "$(proc_locks_key "$dev" "$ino")"
  done <<'ROWS'
fe00 408224 fe:00:408224
801 7 08:01:7
10301 3 103:01:3
2c 12 00:2c:12
10002c 9 00:12c:9
fff00012 5 00:fff12:5
ffffffff 1 fff:fffff:1
ROWS
  # And the key of a real file is the one the kernel lists for a lock on it.
  hold_lock "$scratch/lock"
  read -r dev ino < <(stat -c '%D %i' "$scratch/lock")
  key=$(proc_locks_key "$dev" "$ino")
  listed=$(awk -v key="$key" -v pid="$holder_pid" '$5 == pid && $6 == key' /proc/locks)
  [ -n "$listed" ] || fail "no line of /proc/locks names $key for process $holder_pid: $(cat /proc/locks)"
  release_lock
  ;;

LockHolder)
  apt_locks=("$scratch/free" "$scratch/lock")
  : >"$scratch/free"
  hold_lock "$scratch/lock"
  out=$(apt_lock_holder)
  expect_eq "status with the lock held" 0 "$?"
  expect_eq "holder with the lock held" "$holder_pid (hold_fcntl_lock)" "$out"
  # Past the bound, the wait ends the script naming the process and saying what to do.
  out=$( (wait_for_package_manager "$SECONDS") 2>&1)
  expect_eq "status of a wait past its bound" 1 "$?"
  expect_contains "advice past the bound" "process $holder_pid (hold_fcntl_lock)" "$out"
  expect_contains "advice past the bound" "PERMSIM_APT_LOCK_WAIT" "$out"
  # With no wait at all (PERMSIM_APT_LOCK_WAIT=0) the script gives up at once and says so, without
  # a wait of 0 seconds.
  out=$( (apt_lock_wait=0 && wait_for_package_manager "$SECONDS") 2>&1)
  expect_eq "status without a wait" 1 "$?"
  expect_contains "advice without a wait" "process $holder_pid (hold_fcntl_lock)" "$out"
  expect_contains "advice without a wait" "PERMSIM_APT_LOCK_WAIT is 0, so this command does not wait for it" "$out"
  expect_lacks "advice without a wait" "Waiting" "$out"
  expect_lacks "advice without a wait" "0 seconds" "$out"
  # Within it, the wait says so once and goes on when the holder ends.
  (wait_for_package_manager $((SECONDS + 300)) >"$scratch/wait.out" 2>&1; echo $? >"$scratch/wait.status") &
  waiter=$!
  for _ in $(seq 1 600); do
    grep -q "Waiting for another installation" "$scratch/wait.out" && break
    sleep 0.1
  done
  expect_contains "the wait while held" "Waiting for another installation to finish: process $holder_pid" \
    "$(cat "$scratch/wait.out")"
  release_lock
  wait "$waiter"
  expect_eq "status of the wait once released" 0 "$(cat "$scratch/wait.status")"
  expect_contains "the wait once released" "The other installation has finished." "$(cat "$scratch/wait.out")"
  out=$(apt_lock_holder)
  expect_eq "status with no lock held" 1 "$?"
  expect_eq "holder with no lock held" "" "$out"
  # Where the kernel's list cannot be read nobody can tell: said, not taken for "nobody".
  proc_locks=$scratch/no-such-list
  apt_lock_holder >/dev/null
  expect_eq "status without the lock list" 2 "$?"
  out=$(wait_for_package_manager $((SECONDS + 300)) 2>&1)
  expect_eq "status of a wait without the lock list" 0 "$?"
  expect_contains "a wait without the lock list" "Cannot read $scratch/no-such-list" "$out"
  expect_lacks "a wait without the lock list" "has finished" "$out"
  # apt-get is given a second at least, which is what is said when no wait was asked for.
  out=$( (apt_lock_wait=0 && wait_for_package_manager "$SECONDS") 2>&1)
  expect_contains "no wait without the lock list" "up to 1 second in all" "$out"
  ;;

LockTimeout)
  # apt-get takes 0 for not waiting and a value below 0 for waiting for ever: at least 1.
  expect_eq "timeout long past the bound" 1 "$(apt_lock_timeout $((SECONDS - 50)))"
  expect_eq "timeout just past the bound" 1 "$(apt_lock_timeout $((SECONDS - 1)))"
  got=$(apt_lock_timeout $((SECONDS + 100)))
  [ "$got" -ge 100 ] && [ "$got" -le 101 ] || fail "timeout 100 s before the bound: $got"
  ;;

FormatCheck)
  if ! command -v clang-format >/dev/null; then
    echo "clang-format is not installed" >&2
    exit 77
  fi
  install_packages() { :; }
  source_root=$(cd "$(dirname "$script")/.." && pwd)
  # A tree that is no git checkout: every C++ file outside the build folders is checked.
  root=$scratch/tree
  mkdir -p "$root/tests" "$root/src" "$root/build/x"
  cp "$source_root/.clang-format" "$root/"
  printf 'int  main( ){return 0;}\n' >"$root/src/bad.cpp"
  printf 'int  main( ){return 0;}\n' >"$root/build/x/generated.cpp"
  printf 'int Good() { return 0; }\n' >"$root/src/good.h"
  : >"$root/tests/a_test.cpp"
  out=$( (format_check) 2>&1)
  expect_eq "status with a file to format" 1 "$?"
  expect_contains "outside git" "Not a git checkout" "$out"
  expect_contains "the file to format" "./src/bad.cpp" "$out"
  expect_lacks "a build folder" "generated.cpp" "$out"
  expect_lacks "a formatted file" "good.h" "$out"
  rm "$root/src/bad.cpp"
  out=$( (format_check) 2>&1)
  expect_eq "status with every file formatted: $out" 0 "$?"
  # Qt Test's checks, skips and waits used as code in tests are listed, each line with its number;
  # the same names in a comment or a string literal, GoogleTest's checks and the program's own wait
  # are not. The names are put together here, so that this script names none of them whole.
  q=Q
  f=q
  listed=(
    "${q}VERIFY(ok);"
    "${q}VERIFY2(ok, \"why\");"
    "${q}VERIFY_THROWS_EXCEPTION(std::exception, f());"
    "${q}COMPARE(a, b);"
    "${q}COMPARE_EQ(a, b);"
    "${q}TRY_VERIFY(ok);"
    "${q}TRY_COMPARE_WITH_TIMEOUT(a, b, 100);"
    "${q}FAIL(\"why\");"
    "${q}SKIP(\"not here\");"
    "${q}EXPECT_FAIL(\"\", \"known\", Continue);"
    "${q}Test::${f}Compare(a, b, \"a\", \"b\", __FILE__, __LINE__);"
    "${q}Test :: ${f}Verify(ok, \"ok\", \"\", __FILE__, __LINE__);"
    "EXPECT_TRUE(${q}Test::${f}Verify(ok, \"ok\", \"\", __FILE__, __LINE__));"
    "${q}Test::${f}Fail(\"why\", __FILE__, __LINE__);"
    "${q}Test::${f}Skip(\"not here\", __FILE__, __LINE__);"
    "${q}Test::${f}ExpectFail(\"\", \"known\", ${q}Test::Continue, __FILE__, __LINE__);"
    "${q}Test::${f}Caught(\"std::exception\", __FILE__, __LINE__);"
    "using namespace ${q}Test; ${f}Fail(\"why\", __FILE__, __LINE__);"
    "${q}VERIFY(ok); // checked"
    "/* a note */ ${q}COMPARE(a, b);"
    "const char* s = \"say \\\"${q}VERIFY\\\"\"; ${q}FAIL(s);"
    "const char* s = R\"x(a \")\" ${q}VERIFY)x\"; ${q}SKIP(s);"
    "const char c = '\"'; ${q}VERIFY(c);"
    "const int n = 1'000; ${q}COMPARE(n, 1000);"
  )
  passed=(
    "// ${q}VERIFY(ok) records its failure in Qt Test's log"
    "/* ${q}COMPARE(a, b); ${q}SKIP(\"x\"); */"
    "const char* s = \"${q}FAIL(\\\"why\\\") and ${q}EXPECT_FAIL\";"
    "const char* s = R\"(${q}TRY_VERIFY(ok); \"${q}Test::${f}Compare\")\";"
    "const char* s = R\"x(a \")\" ${q}SKIP)x\";"
    "Say('\"', \"${q}VERIFY\");"
    "const char c = '\\'';  // ${q}COMPARE"
    "const int n = 1'000;  // ${q}VERIFY"
    "EXPECT_TRUE(ok) << \"${q}VERIFY would pass here\";"
    "GTEST_SKIP() << \"not here\";  // rather than ${q}SKIP"
    "int my${q}VERIFY = 0, ${q}VERIFYING = 1, ${f}VerifyAll = 2;"
    "${q}Test::${f}Warn(\"only a warning\", __FILE__, __LINE__);"
    "int ${f}Failures = 0, ${f}SkipCount = 1;"
  )
  for line in "${listed[@]}"; do
    printf 'void T()\n{\n    %s\n}\n' "$line" >"$root/tests/a_test.cpp"
    out=$( (format_check) 2>&1)
    expect_eq "status with $line" 1 "$?"
    expect_contains "listed: $line" "tests/a_test.cpp:3:    $line" "$out"
  done
  # Two statements, so that clang-format keeps the function on lines of its own.
  for line in "${passed[@]}"; do
    printf 'void T()\n{\n    %s\n    Next();\n}\n' "$line" >"$root/tests/a_test.cpp"
    out=$( (format_check) 2>&1)
    expect_eq "status with $line: $out" 0 "$?"
  done
  # A comment over several lines hides what it holds, and only that: the line after it counts.
  printf 'void T()\n{\n    /* first\n       %s\n    */ %s\n}\n' "${q}VERIFY(ok);" "${q}COMPARE(a, b);" \
    >"$root/tests/a_test.cpp"
  out=$( (format_check) 2>&1)
  expect_eq "status with a comment over lines" 1 "$?"
  expect_contains "after a comment over lines" "tests/a_test.cpp:5:" "$out"
  expect_lacks "inside a comment over lines" "tests/a_test.cpp:4:" "$out"
  printf 'void T()\n{\n    ASSERT_EVENTUALLY(ok);\n    EXPECT_TRUE(QTest::qWaitFor([] { return true; }));\n}\n' \
    >"$root/tests/a_test.cpp"
  # Only C++ files are tests of that kind: a script that names the macros is none.
  printf 'grep %sVERIFY\n' "$q" >"$root/tests/check.sh"
  out=$( (format_check) 2>&1)
  expect_eq "status with GoogleTest's checks: $out" 0 "$?"
  # An empty tree has nothing to check, which is said rather than passed.
  root=$scratch/empty
  mkdir -p "$root/tests"
  out=$( (format_check) 2>&1)
  expect_eq "status of an empty tree" 1 "$?"
  expect_contains "an empty tree" "found no C++ file" "$out"
  ;;

*)
  fail "no group $group"
  ;;
esac

[ "$failures" -eq 0 ] || {
  echo "$failures checks failed in $group" >&2
  exit 1
}
echo "$group: all checks passed"
