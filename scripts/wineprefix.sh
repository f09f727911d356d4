#!/usr/bin/env bash
# A Wine prefix of a test run's own, made ready before any test starts.
# Sourced by scripts/test and scripts/windows-soak.

# make_wine_prefix DIR: a fresh prefix in DIR, ready when this returns.
# wineboot's set-up goes on in processes of its own after wineboot itself
# has ended (services, devices, the registry written out); waiting for its
# server to end waits for all of them. Then a server that stays until
# remove_wine_prefix: Debian starts wineserver with -p0, so that it ends
# with the last process, and a process that starts as it ends is lost
# ("wine client error"). Last, the prefix runs a program to its end. Wine
# runs without address randomisation (tests/support/under-wine says why).
make_wine_prefix() {
  local prefix=$1
  remove_wine_prefix "$prefix"
  mkdir -p "$prefix"
  (
    export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES=winedbg.exe=d
    setarch -R wineboot -i >/dev/null 2>&1 &&
      wineserver -w &&
      wineserver -p &&
      setarch -R wine cmd /c exit 0
  )
}

# remove_wine_prefix DIR: the prefix's server and processes end, the prefix
# goes.
remove_wine_prefix() {
  local prefix=$1
  [[ -d $prefix ]] || return 0
  WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
  rm -rf "$prefix"
}
