#!/bin/sh
# Keeps the catalogs in step with the texts the sources mark for translation.
#   po/update.sh           every po/<lang>.po of LINGUAS merged with the sources'
#                          texts: new texts added untranslated, vanished ones dropped
#   po/update.sh pot OUT [SOURCE...]
#                          the template of the given sources (all of them by default)
# The options of xgettext are po/xgettext.args, which the catalog test uses as well.
set -eu
cd "$(dirname "$0")/.."
sources() { find app audio base cli core gui -name '*.cpp' -o -name '*.h' | LC_ALL=C sort; }
template() {
  out=$1
  shift
  # shellcheck disable=SC2046
  xgettext $(cat po/xgettext.args) --force-po -o "$out" "$@"
}
if [ "${1:-}" = pot ]; then
  out=$2
  shift 2
  if [ $# -eq 0 ]; then
    # shellcheck disable=SC2046
    set -- $(sources)
  fi
  template "$out" "$@"
  exit 0
fi
pot=$(mktemp)
trap 'rm -f "$pot"' EXIT
# shellcheck disable=SC2046
template "$pot" $(sources)
for lang in $(cat po/LINGUAS); do
  msgmerge --quiet --no-fuzzy-matching --no-wrap --sort-by-file -o - "po/$lang.po" "$pot" |
    msgattrib --no-obsolete --no-wrap -o "po/$lang.po"
  printf '%s: ' "$lang"
  msgfmt --check --statistics -o /dev/null "po/$lang.po"
done
