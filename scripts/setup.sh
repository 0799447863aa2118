# Sourced by scripts/run and scripts/test: installs the missing Debian packages of scripts/packages.txt.
set -euo pipefail

dovrel_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

dovrel_install_packages() {
  local wanted=() missing=() pkg
  mapfile -t wanted < <(grep -v '^[[:space:]]*#' "$dovrel_root/scripts/packages.txt" | sed '/^[[:space:]]*$/d')
  for pkg in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$pkg")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing missing packages: ${missing[*]}" >&2
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
}

dovrel_build() {
  # $1: preset name
  cmake --preset "$1" >/dev/null
  cmake --build --preset "$1"
}
