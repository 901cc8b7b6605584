#!/usr/bin/env bash
# The translation catalogues: every po/*.po passes msgfmt --check, and the
# generator refuses a catalogue that does not fit the sources.
#   catalogue_test.sh SOURCE_DIR POGEN
set -euo pipefail
source_dir=$1
pogen=$2
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

shopt -s nullglob
po_files=("$source_dir"/po/*.po)
[ ${#po_files[@]} -gt 0 ] || fail "no catalogue in po/"
for po in "${po_files[@]}"; do
  msgfmt --check -o /dev/null "$po" || fail "msgfmt --check $po"
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat > "$work/source.cpp" <<'CPP'
const char* kTable[] = {TrLater("Tisch")};
void Screen() {
  Write(Tr("Größe"));
  Write(TrCtx("key word", "Versuch") + Tr("Versuch"));
  Write(Tr(kTable[0]));  // no literal: asks for nothing itself
}
CPP
header='msgid ""
msgstr ""
"Content-Type: text/plain; charset=UTF-8\n"
'
good='
#. width: 5
msgid "Größe"
msgstr "Size"

msgctxt "key word"
msgid "Versuch"
msgstr "Again"

msgid "Versuch"
msgstr "Trial"

msgid "Tisch"
msgstr "Table"
'
# A catalogue, what is wrong with it, and the generator's word for that.
check() {
  local name=$1 body=$2 expected=$3
  printf '%s%s' "$header" "$body" > "$work/xx.po"
  local out status=0
  out=$("$pogen" "$work/out.cpp" "$work/xx.po" -- "$work/source.cpp" 2>&1) || status=$?
  if [ -z "$expected" ]; then
    [ $status -eq 0 ] || fail "$name: refused: $out"
  else
    [ $status -eq 1 ] || fail "$name: exit $status, not 1"
    grep -q -- "$expected" <<<"$out" || fail "$name: no \"$expected\" in: $out"
  fi
}
check "complete" "$good" ""
grep -q '"key word", "Versuch", "Again"' "$work/out.cpp" || fail "the context's translation is not in the table"
grep -q '{"", "Versuch", "Trial"}' "$work/out.cpp" || fail "the plain translation is not in the table"
grep -q '"Gr\\303\\266\\303\\237e", "Size"' "$work/out.cpp" || fail "the German text is not the key"
check "missing" "${good/msgid \"Tisch\"
msgstr \"Table\"/}" 'no translation of "Tisch"'
check "missing context" "${good/msgctxt \"key word\"
msgid \"Versuch\"
msgstr \"Again\"/}" 'no translation of "Versuch" (context "key word")'
check "empty" "${good/\"Table\"/\"\"}" '"Tisch" is not translated'
check "too long" "${good/\"Size\"/\"Sizes!\"}" 'has 6 characters, the field 5'
check "fuzzy" "${good/msgid \"Tisch\"/#, fuzzy
msgid \"Tisch\"}" 'marked fuzzy'
check "unused" "$good
msgid \"Stuhl\"
msgstr \"Chair\"
" '"Stuhl" is used nowhere'
check "not on the text screen" "${good/\"Table\"/\"Table ★\"}" 'does not have'
check "twice" "$good
msgid \"Tisch\"
msgstr \"Desk\"
" 'there twice'

[ $failures -eq 0 ] || exit 1
echo "catalogue checks passed"
