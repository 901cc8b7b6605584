# The German man page from what help2man wrote: help2man names the sections
# it knows, the manual and the month in English; the page says them in German.
s/^\.SH NAME$/.SH BEZEICHNUNG/
s/^\.SH SYNOPSIS$/.SH ÜBERSICHT/
s/^\.SH DESCRIPTION$/.SH BESCHREIBUNG/
s/^\.SH OPTIONS$/.SH OPTIONEN/
s/^\.SH ENVIRONMENT$/.SH UMGEBUNGSVARIABLEN/
s/^\.SH FILES$/.SH DATEIEN/
s/^\.SH EXAMPLES$/.SH BEISPIELE/
s/^\.SH "REPORTING BUGS"$/.SH "FEHLER MELDEN"/
s/^\.SH "SEE ALSO"$/.SH "SIEHE AUCH"/
s/^Report bugs to: /Fehler melden an: /
# German words are not hyphenated by the English patterns.
/^\.TH /a\
.nh
/^\.TH /{
  s/"User Commands"$/"Benutzerbefehle"/
  s/"January /"Januar /
  s/"February /"Februar /
  s/"March /"März /
  s/"May /"Mai /
  s/"June /"Juni /
  s/"July /"Juli /
  s/"October /"Oktober /
  s/"December /"Dezember /
}
