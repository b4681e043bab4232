# SPDX-License-Identifier: GPL-3.0-or-later
# The window icon built into the program, for desktops whose icon theme lacks Vorbel's: PNGs of
# the SVG icon in the usual sizes, since Qt draws SVG only with its SVG module.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(window_icon_svg ${PROJECT_SOURCE_DIR}/packaging/org.vorbel.Vorbel.svg)
set(window_icon_dir ${CMAKE_CURRENT_BINARY_DIR}/window_icon)
set(window_icon_pngs)
foreach(size 16 24 32 48 64 128 256)
    set(png ${window_icon_dir}/${size}.png)
    add_custom_command(OUTPUT ${png}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${window_icon_dir}
        COMMAND ${RSVG_CONVERT} --width=${size} --height=${size} --output=${png} ${window_icon_svg}
        DEPENDS ${window_icon_svg}
        COMMENT "Rendering the ${size}x${size} window icon"
        VERBATIM)
    list(APPEND window_icon_pngs ${png})
endforeach()
qt_add_resources(vorbel_ui window_icon PREFIX /window_icon BASE ${window_icon_dir}
    FILES ${window_icon_pngs})
