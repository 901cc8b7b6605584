#!/bin/sh
# What help2man reads of a program for its man page in one language: the
# program's --help or --version in that language, with the headed lists of
# the help ("Keys:", "Tasten:") marked as sections of the page ("*Keys*").
# The headings help2man knows by their English names (Environment, Files,
# the usage and the bug report line) are given those names; the German page
# gets its German headings back afterwards (de.sed).
#
# Usage: help-for-man.sh PROGRAM LANG OPTION
set -e
program=$1
lang=$2
option=$3

help=$(LANGUAGE='' LC_ALL=C.UTF-8 "$program" --lang="$lang" "$option")
# The language line says what this machine chose; a man page is read elsewhere.
printf '%s\n' "$help" | sed \
  -e '/^The screens are in .* here, /d' \
  -e '/^Die Bildschirme sind hier auf /d' \
  -e 's/^Aufruf: /Usage: /' \
  -e 's/^Fehler melden an: /Report bugs to: /' \
  -e 's/^Umgebung:$/Environment:/' \
  -e 's/^Dateien:$/Files:/' \
  -e 's/^Optionen:$/Options:/' \
  -e '/^Environment:$/b' -e '/^Files:$/b' -e '/^Options:$/b' \
  -e 's/^\([[:upper:]][[:alpha:] ]*\):$/*\1*/'
