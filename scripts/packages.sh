#!/usr/bin/env bash
# The Debian packages that building and testing need, and their installation
# when missing. Sourced by the other scripts.

# Building the programs (scripts/demo): the compiler, terminfo, and for
# prnview cairo with fontconfig and FreeType, HarfBuzz's subsetter and zlib
# for its PDF, and the fonts it draws in: the DejaVu mono family (with its
# own oblique faces, which fonts-dejavu-core lacks) and Nimbus Mono PS, a
# serif monospace family for letter quality.
# shellcheck disable=SC2034 # read by the scripts that source this file
program_packages=(
  cmake g++ make pkg-config libtinfo-dev
  libcairo2-dev libfontconfig-dev libfreetype-dev libpng-dev libharfbuzz-dev zlib1g-dev fonts-dejavu-core fonts-dejavu-extra fonts-urw-base35
)

# Testing them (scripts/test), beside those.
# shellcheck disable=SC2034 # read by the scripts that source this file
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev
  libvterm-dev
  # The terminals the end-to-end tests run the programs in, their terminfo
  # entries, and the locale definitions a Latin-1 test locale is made from.
  tmux screen ncurses-term locales
  clang libclang-rt-14-dev
  # Real terminals on a virtual X display, their screens read as pixels.
  xvfb xterm rxvt-unicode xdotool imagemagick
  # The fault tests count what the installer writes to its files.
  strace
  # The manual pages (both linters, man -l), the Debian package's dependencies
  # and Debian's checker of the package.
  groff-base mandoc man-db dpkg-dev lintian
  # prnview's tests read the documents back with poppler and libxml2 and
  # check its PDF with qpdf and Ghostscript; its benchmark sets it beside
  # enscript and ghostscript's ps2pdf and CUPS's texttopdf (cups-filters).
  poppler-utils libpoppler-cpp-dev libxml2-dev qpdf
  enscript ghostscript cups-filters
  # Its ESC/P 2 tests print their pages through Gutenprint's CUPS filter.
  printer-driver-gutenprint
)

# The Windows leg of scripts/test: the mingw-w64 cross compiler, Wine to run
# its programs, GoogleTest's sources to build the unit tests with it, and
# the rest of the README's Windows recipe: dpkg-source for the source
# packages of prnview's cairo stack (scripts/windows-stack), groff for the
# zip's manual texts. They are installed where they can be; where not, the
# leg is skipped.
# shellcheck disable=SC2034 # read by the scripts that source this file
windows_packages=(g++-mingw-w64-x86-64 wine wine64 googletest dpkg-dev groff-base)

is_installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}

# Installs whatever of the packages named is missing; apt-get runs only
# then, and waits for another apt or dpkg to finish rather than failing.
install_missing_packages() {
  local missing=() p
  for p in "$@"; do
    is_installed "$p" || missing+=("$p")
  done
  ((${#missing[@]} == 0)) && return 0

  echo "Installing missing packages: ${missing[*]}"
  local sudo=()
  if [[ $(id -u) -ne 0 ]]; then
    command -v sudo >/dev/null || { echo "Please install as root: ${missing[*]}" >&2; return 1; }
    sudo=(sudo)
  fi
  local apt=("${sudo[@]}" env DEBIAN_FRONTEND=noninteractive LC_ALL=C apt-get -o DPkg::Lock::Timeout=600)
  # The package lists' lock has no timeout of its own: while another apt
  # holds it, try again for as long; any other failure ends at once.
  local tries=0 errors
  until errors=$("${apt[@]}" update -qq 2>&1 >/dev/null); do
    if [[ $errors != *"Could not get lock"* ]] || ((++tries >= 60)); then
      echo "$errors" >&2
      return 1
    fi
    echo "apt-get update: another apt holds the package lists; trying again in 10 seconds"
    sleep 10
  done
  [[ -z $errors ]] || echo "$errors" >&2
  "${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}"
}
