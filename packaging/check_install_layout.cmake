# SPDX-License-Identifier: GPL-3.0-or-later
# Fails unless every path of the list EXPECTED, relative to STAGE, was installed there.
set(missing)
foreach(path IN LISTS EXPECTED)
    if(NOT EXISTS ${STAGE}/${path})
        list(APPEND missing ${path})
    endif()
endforeach()
if(missing)
    list(JOIN missing "\n  " text)
    message(FATAL_ERROR "Not installed:\n  ${text}")
endif()
