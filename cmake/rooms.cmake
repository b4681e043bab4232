# SPDX-License-Identifier: GPL-3.0-or-later
# The rooms of the house: each is a library of its own that sees only the headers of the rooms it
# links. Headers are included by their path below src/ or tests/ ("core/save_file.h"), so each
# room has an include folder of its own in the build folder, rooms/<name>, holding links to its own
# headers and nothing else. The links are made when CMake configures: nothing runs in the build,
# and a header of a room that is not linked is not found. A room's sources find the headers of
# their own folder by a quoted include as well.
#
#   vorbel_add_room(<name> SOURCES <file>... [LINUX_SOURCES <file>...] [WINDOWS_SOURCES <file>...]
#                   [PUBLIC <target>...] [PRIVATE <target>...])
#
# PUBLIC names what the room's headers include, PRIVATE what only its sources do. LINUX_SOURCES and
# WINDOWS_SOURCES hold each system's own calls, built on that system alone. A room of headers alone
# compiles nothing: it is an interface library, and its links are all PUBLIC.
function(vorbel_add_room name)
    cmake_parse_arguments(PARSE_ARGV 1 room ""
        "" "SOURCES;LINUX_SOURCES;WINDOWS_SOURCES;PUBLIC;PRIVATE")
    if(room_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "vorbel_add_room(${name}): unknown arguments ${room_UNPARSED_ARGUMENTS}")
    endif()
    set(sources ${room_SOURCES})
    if(WIN32)
        list(APPEND sources ${room_WINDOWS_SOURCES})
    else()
        list(APPEND sources ${room_LINUX_SOURCES})
    endif()
    set(compiled ${sources})
    list(FILTER compiled INCLUDE REGEX "\\.cpp$")
    if(compiled)
        add_library(${name} STATIC ${sources})
        set(public PUBLIC)
        target_link_libraries(${name} PRIVATE ${room_PRIVATE})
    elseif(room_PRIVATE)
        message(FATAL_ERROR "vorbel_add_room(${name}): a room of headers alone has no PRIVATE links")
    else()
        add_library(${name} INTERFACE ${sources})
        set(public INTERFACE)
    endif()
    target_link_libraries(${name} ${public} ${room_PUBLIC})
    target_compile_definitions(${name} ${public} QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII)

    set(root ${PROJECT_BINARY_DIR}/rooms/${name})
    file(REMOVE_RECURSE ${root})
    set(headers ${sources})
    list(FILTER headers INCLUDE REGEX "\\.h$")
    foreach(header IN LISTS headers)
        cmake_path(ABSOLUTE_PATH header BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
        file(RELATIVE_PATH included ${PROJECT_SOURCE_DIR} ${header})
        string(REGEX REPLACE "^[^/]+/(.*)$" "\\1" included ${included})
        cmake_path(GET included PARENT_PATH folder)
        file(MAKE_DIRECTORY ${root}/${folder})
        file(CREATE_LINK ${header} ${root}/${included} SYMBOLIC)
    endforeach()
    target_include_directories(${name} ${public} ${root})
endfunction()
