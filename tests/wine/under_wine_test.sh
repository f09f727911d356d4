#!/bin/sh
# under_wine_test.sh UNDER_WINE: tests/support/under-wine with a stand-in
# for Wine that plays one run after another from a script of runs: a lost
# run is started once more, saying so in one line; a run that printed
# anything is never repeated; its output and exit code come through.
set -u
under_wine=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The stand-in: its Nth start plays line N of runs ("OUT|ERR|CODE") and
# notes the prefix and its arguments.
cat >"$work/wine" <<'EOF'
#!/bin/sh
dir=$(dirname "$0")
echo "$WINEPREFIX $*" >>"$dir/starts"
run=$(sed -n "$(wc -l <"$dir/starts")p" "$dir/runs")
out=${run%%|*} rest=${run#*|}
err=${rest%%|*} code=${rest#*|}
[ -z "$out" ] || echo "$out"
[ -z "$err" ] || echo "$err" >&2
exit "$code"
EOF
chmod +x "$work/wine"

failures=0
# check WHAT RUNS STARTS CODE OUT ERR: with RUNS the stand-in's runs (one
# per line), under-wine starts it STARTS times, ends with CODE, and prints
# OUT on standard output and ERR on standard error.
check() {
  printf '%s\n' "$2" >"$work/runs"
  rm -f "$work/starts"
  sh "$under_wine" /the/prefix "$work/wine" test.exe --gtest_filter=A.B >"$work/out" 2>"$work/err"
  code=$?
  starts=$(wc -l <"$work/starts")
  if [ "$starts" -ne "$3" ] || [ "$code" -ne "$4" ] || [ "$(cat "$work/out")" != "$5" ] ||
     [ "$(cat "$work/err")" != "$6" ] ||
     ! grep -qx '/the/prefix test.exe --gtest_filter=A.B' "$work/starts"; then
    echo "FAILED: $1: $starts starts, exit code $code, output '$(cat "$work/out")', errors '$(cat "$work/err")'"
    failures=$((failures + 1))
  fi
}

again='under-wine: test.exe ended with exit code 1 before it printed anything; started once more'
check "a passing run" '[  PASSED  ] 1 test.||0' 1 0 '[  PASSED  ] 1 test.' ''
check "a failing run is not repeated" '[  FAILED  ] A.B|oops|1' 1 1 '[  FAILED  ] A.B' 'oops'
check "a run that only wrote to standard error is not repeated" '|Skipped|0' 1 0 '' 'Skipped'
check "a lost run is started once more" '||1
[  PASSED  ] 1 test.||0' 2 0 '[  PASSED  ] 1 test.' "$again"
check "a run lost with Wine's client error" '|wine client error:0: recvmsg: Connection reset by peer|1
[  PASSED  ] 1 test.||0' 2 0 '[  PASSED  ] 1 test.' "$again"
check "a run that ends at once with 0 and no word is lost too" '||0
[  FAILED  ] A.B||1' 2 1 '[  FAILED  ] A.B' 'under-wine: test.exe ended with exit code 0 before it printed anything; started once more'
check "lost twice fails" '||1
||1' 2 1 '' "$again
under-wine: test.exe ended before it printed anything twice"

if [ "$failures" -ne 0 ]; then
  exit 1
fi
echo "every case as expected"
