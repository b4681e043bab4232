# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the hand-drawn SVG icon and, where rsvg-convert (librsvg2-bin) is at hand, PNGs of
# it in the usual sizes for desktops that do not scale SVG icons.
set(VORBEL_ICON_SVG ${CMAKE_CURRENT_SOURCE_DIR}/${VORBEL_APP_ID}.svg)
set(VORBEL_ICON_DIR ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
set(VORBEL_ICON_SIZES 16 24 32 48 64 128 256)

install(FILES ${VORBEL_ICON_SVG} DESTINATION ${VORBEL_ICON_DIR}/scalable/apps)

find_program(RSVG_CONVERT rsvg-convert)
if(NOT RSVG_CONVERT)
    message(STATUS "rsvg-convert not found: only the SVG icon is installed")
    return()
endif()

set(VORBEL_ICON_PNGS)
foreach(size IN LISTS VORBEL_ICON_SIZES)
    set(png ${CMAKE_CURRENT_BINARY_DIR}/icons/${size}x${size}/${VORBEL_APP_ID}.png)
    add_custom_command(OUTPUT ${png}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/icons/${size}x${size}
        COMMAND ${RSVG_CONVERT} --width=${size} --height=${size} --output=${png} ${VORBEL_ICON_SVG}
        DEPENDS ${VORBEL_ICON_SVG}
        COMMENT "Rendering the ${size}x${size} icon"
        VERBATIM)
    list(APPEND VORBEL_ICON_PNGS ${png})
    install(FILES ${png} DESTINATION ${VORBEL_ICON_DIR}/${size}x${size}/apps)
endforeach()
add_custom_target(vorbel_icons ALL DEPENDS ${VORBEL_ICON_PNGS})
