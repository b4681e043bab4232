# SPDX-License-Identifier: GPL-3.0-or-later
# Tests that the installed files are complete and that desktops and software centres accept them.
set(VORBEL_STAGE ${CMAKE_CURRENT_BINARY_DIR}/install-stage)

add_test(NAME vorbel_install_stage
    COMMAND ${CMAKE_COMMAND} -D BUILD_DIR=${CMAKE_BINARY_DIR} -D STAGE=${VORBEL_STAGE}
            -P ${CMAKE_CURRENT_SOURCE_DIR}/install_stage.cmake)
set_tests_properties(vorbel_install_stage PROPERTIES FIXTURES_SETUP vorbel_installed)

set(VORBEL_EXPECTED_FILES
    ${CMAKE_INSTALL_BINDIR}/vorbel
    ${CMAKE_INSTALL_DATADIR}/applications/${VORBEL_APP_ID}.desktop
    ${CMAKE_INSTALL_DATADIR}/metainfo/${VORBEL_APP_ID}.metainfo.xml
    ${VORBEL_ICON_DIR}/scalable/apps/${VORBEL_APP_ID}.svg
    ${VORBEL_MAN_DIR}/vorbel.1.gz
    ${VORBEL_DOC_DIR}/copyright
    ${VORBEL_DOC_DIR}/changelog.gz)
if(RSVG_CONVERT)
    foreach(size IN LISTS VORBEL_ICON_SIZES)
        list(APPEND VORBEL_EXPECTED_FILES ${VORBEL_ICON_DIR}/${size}x${size}/apps/${VORBEL_APP_ID}.png)
    endforeach()
endif()
add_test(NAME vorbel_install_layout
    COMMAND ${CMAKE_COMMAND} -D STAGE=${VORBEL_STAGE} "-D EXPECTED=${VORBEL_EXPECTED_FILES}"
            -P ${CMAKE_CURRENT_SOURCE_DIR}/check_install_layout.cmake)
set_tests_properties(vorbel_install_layout PROPERTIES FIXTURES_REQUIRED vorbel_installed)

add_test(NAME vorbel_desktop_icon_installed
    COMMAND ${CMAKE_COMMAND}
            -D DESKTOP_FILE=${VORBEL_STAGE}/${CMAKE_INSTALL_DATADIR}/applications/${VORBEL_APP_ID}.desktop
            -D ICON_DIR=${VORBEL_STAGE}/${VORBEL_ICON_DIR}/scalable/apps
            -P ${CMAKE_CURRENT_SOURCE_DIR}/check_desktop_icon.cmake)
set_tests_properties(vorbel_desktop_icon_installed PROPERTIES FIXTURES_REQUIRED vorbel_installed)

add_test(NAME vorbel_screenshots_present
    COMMAND ${CMAKE_COMMAND} -D METAINFO=${VORBEL_METAINFO}
            -D SCREENSHOT_DIR=${PROJECT_SOURCE_DIR}/docs/screenshots
            -P ${CMAKE_CURRENT_SOURCE_DIR}/check_screenshots.cmake)

# The validators are Debian's own (desktop-file-utils, appstream, lintian): the suite needs them,
# so that a missing one fails the configure step instead of dropping its checks unseen.
find_program(DESKTOP_FILE_VALIDATE desktop-file-validate REQUIRED)
add_test(NAME vorbel_desktop_file_valid
    COMMAND ${DESKTOP_FILE_VALIDATE} ${CMAKE_CURRENT_SOURCE_DIR}/${VORBEL_APP_ID}.desktop)
# It exits 0 on warnings and hints, but prints them; a clean file gives no output at all.
set_tests_properties(vorbel_desktop_file_valid PROPERTIES FAIL_REGULAR_EXPRESSION "(error|warning|hint): ")

find_program(APPSTREAMCLI appstreamcli REQUIRED)
add_test(NAME vorbel_metainfo_valid
    COMMAND ${APPSTREAMCLI} validate --no-net --strict ${VORBEL_METAINFO})
# The tree check also matches the metainfo to the installed desktop file and icon.
add_test(NAME vorbel_install_tree_valid
    COMMAND ${APPSTREAMCLI} validate-tree --no-net --strict ${VORBEL_STAGE})
set_tests_properties(vorbel_install_tree_valid PROPERTIES FIXTURES_REQUIRED vorbel_installed)

# The Debian package, built as a user builds it, holds the program, its desktop files and its
# documents, depends on the Qt libraries and the fonts the captions are set in, carries a
# hardened binary, and passes lintian without an error or a warning. A sanitizer build, which
# is never packaged and not hardened, leaves it out.
if(NOT VORBEL_SANITIZE)
    find_program(LINTIAN lintian REQUIRED)
    add_test(NAME vorbel_debian_package
        COMMAND ${CMAKE_COMMAND} -D BUILD_DIR=${CMAKE_BINARY_DIR}
                -D OUT=${CMAKE_CURRENT_BINARY_DIR}/deb -D APP_ID=${VORBEL_APP_ID}
                -D VERSION=${VORBEL_DEBIAN_VERSION}
                -D LINTIAN=${LINTIAN} -D READELF=${CMAKE_READELF}
                -P ${CMAKE_CURRENT_SOURCE_DIR}/check_debian_package.cmake)
endif()
