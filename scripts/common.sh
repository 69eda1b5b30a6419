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

# The packages of the native build, its tests and the command-line host.
AIRCOOLER_BUILD_PACKAGES=(cmake ninja-build g++ libgtest-dev libgmock-dev nlohmann-json3-dev libcli11-dev python3)

# aircooler_build PRESET : configures (once) and builds the preset.
aircooler_build() {
  local preset=$1
  local root
  root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
  cd "$root" || exit 1
  [ -f "build/$preset/CMakeCache.txt" ] || cmake --preset "$preset" >&2 || exit 1
  cmake --build --preset "$preset" >&2 || exit 1
}
