# SPDX-License-Identifier: GPL-3.0-or-later
# The code that draws the pictures, shared by the windows and by the tool that draws them at
# build time for the common screen scales.
add_library(vorbel_picture_drawing STATIC picture_drawing.cpp picture_drawing.h)
target_link_libraries(vorbel_picture_drawing PUBLIC Qt6::Gui)
target_link_libraries(vorbel_ui PRIVATE vorbel_picture_drawing)

add_executable(prepare_pictures prepare_pictures.cpp)
target_link_libraries(prepare_pictures PRIVATE vorbel_picture_drawing)

# The prepared pictures are stored uncompressed, so the program shows them straight from its
# read-only data; at any other scale it draws them itself.
set(prepared_scales 1 1.25 1.5 2)
set(prepared_dir ${CMAKE_CURRENT_BINARY_DIR}/prepared_pictures)
set(prepared_files "")
set(prepared_entries "")
foreach(scale IN LISTS prepared_scales)
    list(APPEND prepared_files ${prepared_dir}/${scale}x)
    string(APPEND prepared_entries "        <file alias=\"${scale}x\">${prepared_dir}/${scale}x</file>\n")
endforeach()
add_custom_command(OUTPUT ${prepared_files}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${prepared_dir}
    # A sanitized build's tool would report the font library's caches as leaks.
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
        $<TARGET_FILE:prepare_pictures> -platform offscreen ${prepared_dir} ${prepared_scales}
    DEPENDS prepare_pictures
    COMMENT "Drawing the pictures for the screen scales ${prepared_scales}"
    VERBATIM)
file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/prepared_pictures.qrc CONTENT
    "<RCC>\n    <qresource prefix=\"/pictures\">\n${prepared_entries}    </qresource>\n</RCC>\n")
# Several megabytes of pixels: written straight into an object file rather than compiled.
qt_add_big_resources(prepared_objects ${CMAKE_CURRENT_BINARY_DIR}/prepared_pictures.qrc
    OPTIONS --no-compress)
# The library is defined one folder up, where these outputs are not known by themselves.
add_custom_target(prepared_pictures DEPENDS ${prepared_objects})
add_dependencies(vorbel_ui prepared_pictures)
set_source_files_properties(${prepared_objects} DIRECTORY ${PROJECT_SOURCE_DIR}/src
    PROPERTIES GENERATED TRUE EXTERNAL_OBJECT TRUE)
target_sources(vorbel_ui PRIVATE ${prepared_objects})
