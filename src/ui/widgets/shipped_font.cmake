# SPDX-License-Identifier: GPL-3.0-or-later
# Windows has no DejaVu: the design face, from the build machine's fonts-dejavu-extra, goes into
# fonts/ beside the program and beside the test programs, which lay out the same windows, with the
# font's licence. The Linux program names the system's font and carries none.
target_sources(vorbel_ui PRIVATE widgets/shipped_font.cpp widgets/shipped_font.h)
find_file(VORBEL_DESIGN_FONT DejaVuSansCondensed.ttf PATHS /usr/share/fonts/truetype/dejavu
    NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
find_file(VORBEL_DESIGN_FONT_LICENCE copyright PATHS /usr/share/doc/fonts-dejavu-extra
    NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
configure_file(${VORBEL_DESIGN_FONT} ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/fonts/DejaVuSansCondensed.ttf
    COPYONLY)
configure_file(${VORBEL_DESIGN_FONT_LICENCE} ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/fonts/LICENSE.txt
    COPYONLY)
