# SPDX-License-Identifier: GPL-3.0-or-later
# What vorbel.exe carries for Windows besides its code: the icon, the version details, the
# manifest and Qt's settings (qt.conf), compiled into it, and a PE header that names Windows 10.
# The icon holds the SVG icon rendered in the sizes Explorer and the taskbar ask for, the largest
# as PNG; icotool (icoutils) packs it.
enable_language(RC)
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
find_program(ICOTOOL icotool REQUIRED)
set(svg ${PROJECT_SOURCE_DIR}/packaging/org.vorbel.Vorbel.svg)
set(dir ${CMAKE_CURRENT_BINARY_DIR}/windows_icon)
set(VORBEL_ICO ${dir}/vorbel.ico CACHE INTERNAL "The icon of vorbel.exe and its installer")
set(pngs)
foreach(size 16 24 32 48 64 256)
    set(png ${dir}/${size}.png)
    add_custom_command(OUTPUT ${png}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
        COMMAND ${RSVG_CONVERT} --width=${size} --height=${size} --output=${png} ${svg}
        DEPENDS ${svg}
        VERBATIM)
    list(APPEND pngs ${png})
endforeach()
list(POP_BACK pngs largest)
add_custom_command(OUTPUT ${VORBEL_ICO}
    COMMAND ${ICOTOOL} --create --output=${VORBEL_ICO} ${pngs} --raw=${largest}
    DEPENDS ${pngs} ${largest}
    COMMENT "Packing the Windows icon"
    VERBATIM)

# 1.09 is file version 1.9.0.0.
math(EXPR minor "${PROJECT_VERSION_MINOR}")
set(VORBEL_VERSION_COMMAS "${PROJECT_VERSION_MAJOR},${minor},0,0")
set(VORBEL_VERSION_DOTS "${PROJECT_VERSION_MAJOR}.${minor}.0.0" CACHE INTERNAL
    "The version as Windows gives it, in the program's and the installer's details")
set(VORBEL_MANIFEST ${CMAKE_CURRENT_BINARY_DIR}/vorbel.manifest)
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/vorbel.manifest.in ${VORBEL_MANIFEST}
    @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/vorbel.rc.in
    ${CMAKE_CURRENT_BINARY_DIR}/vorbel.rc @ONLY)
set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/vorbel.rc PROPERTIES
    OBJECT_DEPENDS "${VORBEL_ICO};${VORBEL_MANIFEST}")
target_sources(vorbel PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/vorbel.rc)

# The linker's default subsystem version, 5.2, is Windows XP's; Qt 6 needs Windows 10. Without a
# time stamp in the header, two builds of one commit give the same bytes.
target_link_options(vorbel PRIVATE LINKER:--major-subsystem-version,10
    LINKER:--minor-subsystem-version,0 LINKER:--no-insert-timestamp)

qt_add_resources(vorbel windows_qt_conf PREFIX /qt/etc BASE ${PROJECT_SOURCE_DIR}/packaging/windows
    FILES ${PROJECT_SOURCE_DIR}/packaging/windows/qt.conf)
