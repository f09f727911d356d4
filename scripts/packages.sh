# The Debian packages that building and testing need, and their installation
# when missing. Sourced by the other scripts.

needed_packages=(
  cmake g++ make pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libvterm-dev libtinfo-dev
  # The terminals the end-to-end tests run the programs in, their terminfo
  # entries, and the locale definitions a Latin-1 test locale is made from.
  tmux screen ncurses-term locales
  clang libclang-rt-14-dev
  # The fault tests count what the installer writes to its files.
  strace
  # The manual pages (both linters, man -l), the Debian package's dependencies
  # and Debian's checker of the package.
  groff-base mandoc man-db dpkg-dev lintian
  # prnview draws with cairo and a font found by fontconfig (the DejaVu mono
  # family with its own oblique faces, which fonts-dejavu-core lacks, and
  # Nimbus Mono PS, a serif monospace family for letter quality); its tests
  # read the documents back with poppler and libxml2; its benchmark sets it
  # beside enscript and ghostscript's ps2pdf.
  libcairo2-dev libfontconfig-dev libfreetype-dev libpng-dev fonts-dejavu-core fonts-dejavu-extra fonts-urw-base35
  poppler-utils libpoppler-cpp-dev libxml2-dev
  enscript ghostscript
)

# The Windows leg of scripts/test: the mingw-w64 cross compiler, Wine to run
# its programs, GoogleTest's sources to build the unit tests with it. They
# are installed where they can be; where not, the leg is skipped.
windows_packages=(g++-mingw-w64-x86-64 wine wine64 googletest)

is_installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}

# Installs whatever of the packages named (default: the needed ones) is
# missing; apt-get runs only then.
install_missing_packages() {
  local missing=() p
  local wanted=("$@")
  ((${#wanted[@]} > 0)) || wanted=("${needed_packages[@]}")
  for p in "${wanted[@]}"; do
    is_installed "$p" || missing+=("$p")
  done
  ((${#missing[@]} == 0)) && return 0

  echo "Installing missing packages: ${missing[*]}"
  local sudo=()
  if [[ $(id -u) -ne 0 ]]; then
    command -v sudo >/dev/null || { echo "Please install as root: ${missing[*]}" >&2; return 1; }
    sudo=(sudo)
  fi
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
