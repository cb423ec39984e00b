#!/bin/sh
# Makes the given locales (such as de_DE.UTF-8) available to programs, compiling
# those that are missing with localedef from Debian's locales package (through sudo
# when not root). Usage: scripts/install-locales.sh LOCALE...
set -eu
for name in "$@"; do
  # locale -a lists "de_DE.utf8" for "de_DE.UTF-8".
  listed=$(printf '%s' "$name" | sed 's/\.UTF-8$/.utf8/')
  locale -a 2>/dev/null | grep -qx "$listed" && continue
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  echo "Compiling the locale $name"
  $sudo localedef -i "${name%%.*}" -f UTF-8 "$name"
done
