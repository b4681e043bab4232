# SPDX-License-Identifier: GPL-3.0-or-later
# The installer's own pictures, as the BMP files NSIS shows: on the wizard's first and last pages
# the main window's picture of the wasteland at dusk, cut to the wizard's upright strip around its
# sun and title; in the other pages' header, Vorbel's icon. netpbm converts them from the PNG
# files, rsvg-convert renders the icon.
find_program(PPMTOBMP ppmtobmp REQUIRED)
set(dir ${CMAKE_CURRENT_BINARY_DIR}/installer_pictures)
set(VORBEL_INSTALLER_WIZARD ${dir}/wizard.bmp)
set(VORBEL_INSTALLER_HEADER ${dir}/header.bmp)
set(dusk ${PROJECT_SOURCE_DIR}/src/ui/pictures/wasteland-at-dusk@2x.png)
set(icon ${PROJECT_SOURCE_DIR}/packaging/org.vorbel.Vorbel.svg)

# NSIS's sizes at 96 dpi: 164 by 314 pixels for the wizard, 150 by 57 for the header. The picture
# is 800 by 600; its strip from x = 277, 313 wide, holds the whole title.
add_custom_command(OUTPUT ${VORBEL_INSTALLER_WIZARD}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND bash -o pipefail -c "pngtopnm \"$1\" | pamcut -left 277 -width 313 | pamscale -width 164 -height 314 | ${PPMTOBMP} -quiet >\"$2\""
            bash ${dusk} ${VORBEL_INSTALLER_WIZARD}
    DEPENDS ${dusk}
    VERBATIM)
add_custom_command(OUTPUT ${VORBEL_INSTALLER_HEADER}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND ${RSVG_CONVERT} --width=48 --height=48 --output=${dir}/icon.png ${icon}
    COMMAND bash -o pipefail -c "pngtopnm -mix -background white \"$1\" | pnmpad -white -left 98 -right 4 -top 4 -bottom 5 | ${PPMTOBMP} -quiet >\"$2\""
            bash ${dir}/icon.png ${VORBEL_INSTALLER_HEADER}
    DEPENDS ${icon}
    VERBATIM)
add_custom_target(installer_pictures ALL
    DEPENDS ${VORBEL_INSTALLER_WIZARD} ${VORBEL_INSTALLER_HEADER})
