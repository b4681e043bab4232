# SPDX-License-Identifier: GPL-3.0-or-later
# Fails unless the metainfo METAINFO names screenshots and each of them is in SCREENSHOT_DIR,
# the folder that is published under the website's screenshots/ address.
file(READ ${METAINFO} metainfo)
string(REGEX MATCHALL "/screenshots/[^<]+</image>" images "${metainfo}")
if(NOT images)
    message(FATAL_ERROR "${METAINFO} names no screenshot")
endif()
set(missing)
foreach(image IN LISTS images)
    string(REGEX REPLACE "^/screenshots/(.+)</image>$" "\\1" name "${image}")
    if(NOT EXISTS ${SCREENSHOT_DIR}/${name})
        list(APPEND missing ${name})
    endif()
endforeach()
if(missing)
    list(JOIN missing ", " text)
    message(FATAL_ERROR "Not in ${SCREENSHOT_DIR}: ${text}")
endif()
