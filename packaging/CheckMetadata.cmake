# SPDX-License-Identifier: GPL-3.0-or-later
# The facts that several packaging files repeat must agree with the build:
# version and date of the release, licence, home page, contact, the window's
# class, and icons rendered from the current drawing at the sizes their
# folders name. Run by CTest as cmake -P with the values as -D definitions.

function(expect what actual expected)
  if(NOT "${actual}" STREQUAL "${expected}")
    message(SEND_ERROR "${what}: \"${actual}\", expected \"${expected}\"")
  endif()
endfunction()

# The first match of regex in file, as group 1.
function(first_match out file regex)
  file(STRINGS "${file}" lines ENCODING UTF-8 REGEX "${regex}")
  if(lines)
    list(GET lines 0 line)
  endif()
  if(NOT lines OR NOT line MATCHES "${regex}")
    message(SEND_ERROR "${file}: nothing matches ${regex}")
    set(${out} "" PARENT_SCOPE)
    return()
  endif()
  set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()

set(pkg ${SOURCE_DIR}/packaging)
set(metainfo ${pkg}/${APP_ID}.metainfo.xml)
set(desktop ${pkg}/${APP_ID}.desktop)

# The newest release comes first in the metainfo; its date is the release date.
first_match(release_version ${metainfo} "<release version=\"([^\"]*)\"")
first_match(release_date ${metainfo} "<release version=\"[^\"]*\" date=\"([^\"]*)\"")
expect("metainfo: newest release" "${release_version}" "${VERSION}")
first_match(license ${metainfo} "<project_license>([^<]*)<")
expect("metainfo: project licence" "${license}" "${LICENSE}")
first_match(homepage ${metainfo} "<url type=\"homepage\">([^<]*)<")
expect("metainfo: home page" "${homepage}" "${HOMEPAGE}")
first_match(screenshot ${metainfo} "<image[^>]*>([^<]*)<")
string(FIND "${screenshot}" "${HOMEPAGE}" at)
expect("metainfo: screenshot under the home page" "${at}" "0")

first_match(changelog_version ${pkg}/changelog "^fizika \\(([^)]*)\\)")
expect("changelog: newest entry" "${changelog_version}" "${VERSION}")
first_match(changelog_contact ${pkg}/changelog "^ -- (.*>)  ")
expect("changelog: signed by" "${changelog_contact}" "${CONTACT}")
# "Tue, 15 Dec 2026 00:00:00 +0000" as 2026-12-15.
first_match(changelog_date ${pkg}/changelog "^ -- .*>  [A-Z][a-z][a-z], (.*)$")
if(changelog_date MATCHES "^([0-9]+) ([A-Z][a-z][a-z]) ([0-9]+) ")
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  list(FIND months "${CMAKE_MATCH_2}" month)
  math(EXPR month "${month} + 1")
  set(day ${CMAKE_MATCH_1})
  set(year ${CMAKE_MATCH_3})
  foreach(part IN ITEMS day month)
    if(${part} LESS 10)
      set(${part} 0${${part}})
    endif()
  endforeach()
  expect("changelog: date of the newest entry" "${year}-${month}-${day}" "${release_date}")
else()
  message(SEND_ERROR "changelog: no date in \"${changelog_date}\"")
endif()

foreach(page IN ITEMS fizika.1 fizika.ru.1)
  first_match(th ${pkg}/${page} "^\\.TH FIZIKA 1 ([^ ]*) \"fizika ")
  expect("${page}: date" "${th}" "${release_date}")
  first_match(th ${pkg}/${page} "^\\.TH FIZIKA 1 [^ ]* \"fizika ([^\"]*)\"")
  expect("${page}: version" "${th}" "${VERSION}")
endforeach()

first_match(source ${pkg}/copyright "^Source: (.*)$")
expect("copyright: source" "${source}" "${HOMEPAGE}")
first_match(contact ${pkg}/copyright "^Upstream-Contact: (.*)$")
expect("copyright: contact" "${contact}" "${CONTACT}")

# Qt names the window's class after the program file; the launcher and the
# window meet by that name, and on Wayland by the desktop file's name.
first_match(wm_class ${desktop} "^StartupWMClass=(.*)$")
expect("desktop entry: StartupWMClass" "${wm_class}" "${PROGRAM}")
first_match(icon ${desktop} "^Icon=(.*)$")
expect("desktop entry: icon" "${icon}" "${APP_ID}")
first_match(desktop_file_name ${SOURCE_DIR}/app/main.cpp "setDesktopFileName\\(QStringLiteral\\(\"([^\"]*)\"")
expect("main.cpp: desktop file name" "${desktop_file_name}" "${APP_ID}")

# Icons: rendered from the SVG as it is now, each as large as its folder says.
file(SHA256 ${pkg}/icons/${APP_ID}.svg svg_hash)
first_match(rendered_hash ${pkg}/icons/rendered-from.sha256 "^([0-9a-f]+)  ${APP_ID}\\.svg$")
expect("icons: rendered from the current SVG (run tools/render-icons.sh)" "${rendered_hash}" "${svg_hash}")

# Width, height, bit depth and colour type from a PNG's header chunk.
function(png_header out file)
  file(READ "${file}" hex OFFSET 16 LIMIT 10 HEX)
  string(SUBSTRING "${hex}" 0 8 w)
  string(SUBSTRING "${hex}" 8 8 h)
  string(SUBSTRING "${hex}" 16 2 depth)
  string(SUBSTRING "${hex}" 18 2 type)
  math(EXPR w "0x${w}")
  math(EXPR h "0x${h}")
  math(EXPR depth "0x${depth}")
  math(EXPR type "0x${type}")
  set(${out} "${w}x${h} depth ${depth} type ${type}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE pngs RELATIVE ${pkg}/icons/hicolor ${pkg}/icons/hicolor/*)
set(expected_pngs)
foreach(size IN LISTS ICON_SIZES)
  set(png ${size}x${size}/apps/${APP_ID}.png)
  list(APPEND expected_pngs ${png})
  if(EXISTS ${pkg}/icons/hicolor/${png})
    png_header(header ${pkg}/icons/hicolor/${png})
    # 8-bit RGBA: the corners are transparent.
    expect("icon ${png}" "${header}" "${size}x${size} depth 8 type 6")
  endif()
endforeach()
list(SORT pngs)
list(SORT expected_pngs)
expect("icons in packaging/icons/hicolor" "${pngs}" "${expected_pngs}")

# The window's own icon: one opaque 32 px picture in 24-bit colour.
png_header(header ${SOURCE_DIR}/app/fizika.png)
expect("app/fizika.png" "${header}" "32x32 depth 8 type 2")
