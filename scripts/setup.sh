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

# A test checks number formatting under a locale whose decimal mark is a comma; Debian ships no
# generated locales but C, so make tr_TR.UTF-8 when it is missing (the test skips itself without it).
dovrel_generate_test_locales() {
  locale -a 2>/dev/null | grep -qix 'tr_TR\.utf-\?8' && return 0
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  if [ -f /etc/locale.gen ] && command -v locale-gen >/dev/null 2>&1; then
    "${sudo[@]}" sed -i 's/^# *\(tr_TR\.UTF-8 UTF-8\)/\1/' /etc/locale.gen || true
    grep -q '^tr_TR\.UTF-8 UTF-8' /etc/locale.gen || echo 'tr_TR.UTF-8 UTF-8' | "${sudo[@]}" tee -a /etc/locale.gen >/dev/null
    "${sudo[@]}" locale-gen >/dev/null 2>&1 || echo "Could not generate tr_TR.UTF-8; a locale test will skip." >&2
  fi
}
