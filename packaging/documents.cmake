# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the manual page, and the copyright notice and changelog where Debian looks for them.
# The manual page and the changelog are compressed with gzip -9n, as Debian keeps them: the
# highest compression, and neither name nor time stored, so that each build gives the same bytes.
set(VORBEL_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/vorbel)
set(VORBEL_MAN_DIR ${CMAKE_INSTALL_MANDIR}/man1)

# A new version needs its own entry at the top of the changelog.
file(STRINGS changelog changelog_top LIMIT_COUNT 1)
string(REPLACE "." "\\." version_pattern ${PROJECT_VERSION})
if(NOT changelog_top MATCHES "^vorbel \\(${version_pattern}\\) ")
    message(FATAL_ERROR "packaging/changelog begins with \"${changelog_top}\", "
                        "not with the entry of version ${PROJECT_VERSION}")
endif()

find_program(GZIP gzip REQUIRED)
function(vorbel_gzip source output)
    execute_process(COMMAND ${GZIP} -9n --stdout ${source} OUTPUT_FILE ${output}
        COMMAND_ERROR_IS_FATAL ANY)
endfunction()

# Both are made when CMake configures, which it does again when either source changes.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS changelog)
configure_file(vorbel.1.in vorbel.1 @ONLY)
vorbel_gzip(${CMAKE_CURRENT_BINARY_DIR}/vorbel.1 ${CMAKE_CURRENT_BINARY_DIR}/vorbel.1.gz)
vorbel_gzip(${CMAKE_CURRENT_SOURCE_DIR}/changelog ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)

install(FILES ${CMAKE_CURRENT_BINARY_DIR}/vorbel.1.gz DESTINATION ${VORBEL_MAN_DIR})
install(FILES copyright ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz DESTINATION ${VORBEL_DOC_DIR})
