# Shared by the scripts: installs the Debian packages that the build needs
# when they are missing, then configures and builds a preset incrementally.
# Source it; do not run it.

# aircooler_need_packages PACKAGE... : installs the missing ones, or names them and stops.
aircooler_need_packages() {
  local missing=()
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -eq 0 ] && command -v apt-get >/dev/null 2>&1; then
    echo "Installing ${missing[*]}" >&2
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq >&2 && apt-get install -y -qq "${missing[@]}" >&2 || {
      echo "Could not install ${missing[*]}" >&2; exit 1; }
  else
    echo "Missing packages: ${missing[*]}. Install them (apt-get install ${missing[*]}) and run again." >&2
    exit 1
  fi
}

# The packages of the native build, its tests, the command-line host, the
# benchmarks (libbenchmark-dev) and the Python package (pybind11-dev and
# python3-dev for the extension; pytest, venv, pip, setuptools and wheel for
# its tests and its install; matplotlib for its sweep example; pandas for
# its tables as frames; Flask for its web page).
AIRCOOLER_BUILD_PACKAGES=(cmake ninja-build g++ libgtest-dev libgmock-dev nlohmann-json3-dev libcli11-dev python3
                          libbenchmark-dev pybind11-dev python3-dev python3-pytest python3-venv python3-pip
                          python3-setuptools python3-wheel python3-matplotlib python3-pandas python3-flask)

# aircooler_decimal_comma_locale : generates de_DE.UTF-8 (a locale that writes
# a decimal comma) when it is missing, and tells the locale test that it must
# be there, so that the test fails, not skips, when it cannot be set.
aircooler_decimal_comma_locale() {
  export AIRCOOLER_REQUIRE_DECIMAL_COMMA_LOCALE=1
  locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8' && return 0
  aircooler_need_packages locales
  if [ "$(id -u)" -eq 0 ]; then
    sed -i 's/^# *de_DE.UTF-8/de_DE.UTF-8/' /etc/locale.gen
    grep -q '^de_DE.UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' >>/etc/locale.gen
    locale-gen >&2 || echo "Could not generate de_DE.UTF-8; the locale test will fail" >&2
  else
    echo "de_DE.UTF-8 is not installed and cannot be generated without root; the locale test will fail" >&2
  fi
}

# aircooler_build PRESET [TARGET...] : configures (once) and builds the preset,
# or only the targets named (and what they need).
aircooler_build() {
  local preset=$1
  shift
  local root
  root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
  cd "$root" || exit 1
  [ -f "build/$preset/CMakeCache.txt" ] || cmake --preset "$preset" >&2 || exit 1
  cmake --build --preset "$preset" ${1:+--target "$@"} >&2 || exit 1
}
