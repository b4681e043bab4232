# SPDX-License-Identifier: GPL-3.0-or-later
# Run by CPack once it has made the zip: the zip is made again from the same folder, its entries
# in the order of their names and each with the commit's time in UTC and its mode, so that the
# build machine's file system, umask, user and time zone are nowhere in it.
if(NOT CPACK_GENERATOR STREQUAL "ZIP")
    return()
endif()
execute_process(COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/sorted_zip.py ${CPACK_PACKAGE_FILES}
    ${CPACK_TEMPORARY_DIRECTORY} COMMAND_ERROR_IS_FATAL ANY)
