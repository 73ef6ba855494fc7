#!/usr/bin/env bash
# Installs the Debian packages named as arguments that are missing; quick when none is.
#
#   apt-install.sh WHO PACKAGE...
#
# WHO names the calling script in the lines printed. Run by root, apt-get runs directly; run by a
# normal user, through sudo (which may ask for the user's password). Without sudo, or when sudo
# or apt-get fails, it prints the command to run as root and exits non-zero.
set -euo pipefail
who="${1:?apt-install.sh: who is asking?}"; shift

missing=()
for p in "$@"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
((${#missing[@]})) || exit 0

give_up() {
  echo "$who: $1" >&2
  echo "$who: install them as root, then run this again:" >&2
  echo "    su -c 'apt-get update && apt-get install ${missing[*]}'" >&2
  exit 1
}

sudo=()
if [[ $(id -u) -ne 0 ]]; then
  if ! command -v sudo >/dev/null; then
    give_up "these Debian packages are missing and sudo is not installed: ${missing[*]}"
  fi
  sudo=(sudo)
  echo "$who: installing ${missing[*]} with sudo (it may ask for your password)" >&2
else
  echo "$who: installing ${missing[*]}" >&2
fi
"${sudo[@]}" apt-get update -qq || give_up "apt-get update failed"
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" \
  || give_up "apt-get install failed for ${missing[*]}"
