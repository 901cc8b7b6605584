# Puts the site together (run at build time by web/CMakeLists.txt):
#   cmake -DSOURCE_DIR= -DBIN_DIR= -DNATIVE_BIN_DIR= -DSITE_DIR= -DVERSION= -P make_site.cmake
# The pages, the programs' modules, icons and pictures go into SITE_DIR; the
# service worker gets the list of files and a cache name that changes with
# their contents, so that a new site replaces the cached one.
set(web ${SOURCE_DIR}/web)
file(REMOVE_RECURSE ${SITE_DIR})
file(MAKE_DIRECTORY ${SITE_DIR}/icons ${SITE_DIR}/images)

set(titles
  "randtest|Kolvarin mit Zufallszahlen"
  "randmono|Kolvarin mit Zufallszahlen (monochrom)"
  "parksim|Kolvarin Parkplatz-Simulation")
foreach(entry IN LISTS titles)
  string(REPLACE "|" ";" fields "${entry}")
  list(GET fields 0 PROGRAM)
  list(GET fields 1 TITLE)
  configure_file(${web}/program.html ${SITE_DIR}/${PROGRAM}.html @ONLY)
  file(COPY ${BIN_DIR}/${PROGRAM}.js DESTINATION ${SITE_DIR})
  file(COPY ${SOURCE_DIR}/packaging/icons/kolvarin-${PROGRAM}.svg DESTINATION ${SITE_DIR}/icons)
endforeach()
file(COPY ${web}/index.html ${web}/lehrkraefte.html ${web}/program.js ${web}/texts.js ${web}/kolvarin.css ${web}/manifest.webmanifest
  DESTINATION ${SITE_DIR})

# The launch page's pictures: the README's, and the monochrome edition's menu
# as the native program shows it.
file(COPY ${SOURCE_DIR}/docs/images/title.png ${SOURCE_DIR}/docs/images/parksim-menu.png
  DESTINATION ${SITE_DIR}/images)
set(work ${SITE_DIR}/../site-snap)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})
execute_process(
  COMMAND ${NATIVE_BIN_DIR}/randmono --display=headless --clock=00:00:00.00 --snap-dir=${work}
    "--keys={wait 3000}x{snap}q"
  WORKING_DIRECTORY ${work} OUTPUT_QUIET ERROR_QUIET)
if(NOT EXISTS ${work}/snap-001.png)
  message(FATAL_ERROR "randmono gave no picture of its menu")
endif()
file(COPY_FILE ${work}/snap-001.png ${SITE_DIR}/images/randmono-menu.png)
file(REMOVE_RECURSE ${work})

# What the service worker keeps for offline use, and its cache's name: the
# launch pages and what they show at once, and each program's page and module
# by themselves (kept when the program is first opened).
file(GLOB_RECURSE files RELATIVE ${SITE_DIR} ${SITE_DIR}/*)
list(SORT files)
set(digests "")
set(SHELL_LIST "  './',\n")
set(program_files program.js)
foreach(entry IN LISTS titles)
  string(REPLACE "|" ";" fields "${entry}")
  list(GET fields 0 PROGRAM)
  list(APPEND program_files ${PROGRAM}.html ${PROGRAM}.js)
endforeach()
foreach(file IN LISTS files)
  file(SHA256 ${SITE_DIR}/${file} digest)
  string(APPEND digests "${file} ${digest}\n")
  list(FIND program_files ${file} at)
  if(at EQUAL -1)
    string(APPEND SHELL_LIST "  './${file}',\n")
  endif()
endforeach()
set(PROGRAM_LISTS "")
foreach(entry IN LISTS titles)
  string(REPLACE "|" ";" fields "${entry}")
  list(GET fields 0 PROGRAM)
  string(APPEND PROGRAM_LISTS
    "  ${PROGRAM}: ['./${PROGRAM}.html', './${PROGRAM}.js', './program.js'],\n")
endforeach()
string(SHA256 all "${digests}")
string(SUBSTRING ${all} 0 16 short)
set(CACHE_NAME "kolvarin-${VERSION}-${short}")
configure_file(${web}/sw.js ${SITE_DIR}/sw.js @ONLY)
