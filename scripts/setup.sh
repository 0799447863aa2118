# Sourced by scripts/run and scripts/test: installs the missing Debian packages of scripts/packages.txt.
set -euo pipefail

dovrel_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# What apt-get and dpkg print while installing goes here, not to the terminal.
dovrel_packages_log="$dovrel_root/build/packages.log"

dovrel_install_packages() {
  local wanted=() missing=() pkg
  mapfile -t wanted < <(grep -v '^[[:space:]]*#' "$dovrel_root/scripts/packages.txt" | sed '/^[[:space:]]*$/d')
  for pkg in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$pkg")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  mkdir -p "$(dirname "$dovrel_packages_log")"
  : >"$dovrel_packages_log"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  echo "Packages: updating the package lists (log: $dovrel_packages_log)" >&2
  dovrel_logged "$dovrel_packages_log" "${sudo[@]}" apt-get update
  echo "Packages: installing ${#missing[@]} missing: ${missing[*]}" >&2
  # `env` inside sudo: sudo drops the caller's environment.
  dovrel_logged "$dovrel_packages_log" "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y --no-install-recommends "${missing[@]}"
  echo "Packages: installed" >&2
}

# dovrel_logged LOG COMMAND...: runs COMMAND with its output appended to LOG; when it fails, shows
# the end of LOG and fails too.
dovrel_logged() {
  local log="$1"
  shift
  if ! "$@" >>"$log" 2>&1; then
    echo "Failed: $* (the end of $log follows)" >&2
    tail -n 40 "$log" >&2
    return 1
  fi
}

# dovrel_build CONFIGURE-PRESET [BUILD-PRESET]: configures and builds; the build preset names the
# targets (CMakePresets.json), by default everything the configure preset has.
dovrel_build() {
  cmake --preset "$1" >/dev/null
  cmake --build --preset "${2:-$1}"
}

# Warns when the disk holding the build folders has less room than a build needs (in GiB): a full
# disk shows up much later as a compiler crash ("No space left on device") in the middle of the build.
dovrel_warn_if_disk_low() {
  local need_gib="$1" free_kib
  mkdir -p "$dovrel_root/build"
  free_kib="$(df -Pk "$dovrel_root/build" | awk 'NR == 2 { print $4 }')"
  [ -n "$free_kib" ] || return 0
  if [ "$free_kib" -lt $((need_gib * 1024 * 1024)) ]; then
    echo "warning: $((free_kib / 1024 / 1024)) GiB free under $dovrel_root/build; this run needs about $need_gib GiB" >&2
  fi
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
