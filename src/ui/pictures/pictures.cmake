# SPDX-License-Identifier: GPL-3.0-or-later
# The code that draws the pictures, shared by the windows and by the tool that draws their files.
add_library(vorbel_picture_drawing STATIC ${CMAKE_CURRENT_LIST_DIR}/picture_drawing.cpp
    ${CMAKE_CURRENT_LIST_DIR}/picture_drawing.h)
target_include_directories(vorbel_picture_drawing PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(vorbel_picture_drawing PUBLIC Qt6::Gui)
target_link_libraries(vorbel_ui PRIVATE vorbel_picture_drawing)

# Draws the picture files beside it anew. scripts/draw-pictures builds and runs it; the build does not.
add_executable(draw_pictures EXCLUDE_FROM_ALL ${CMAKE_CURRENT_LIST_DIR}/draw_pictures.cpp)
target_link_libraries(draw_pictures PRIVATE vorbel_picture_drawing)

# The pictures drawn for the common screen scales.
file(GLOB picture_files CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.png)
qt_add_resources(vorbel_ui pictures PREFIX /pictures BASE ${CMAKE_CURRENT_LIST_DIR}
    FILES ${picture_files})
