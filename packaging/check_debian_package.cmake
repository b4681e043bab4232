# Builds the Debian package of the build in BUILD_DIR into OUT, as `cpack -G DEB` does there, and
# checks what it holds and what it depends on.
file(REMOVE_RECURSE ${OUT})
execute_process(COMMAND cpack -G DEB --config ${BUILD_DIR}/CPackConfig.cmake -B ${OUT}
    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
file(GLOB packages ${OUT}/vorbel_*.deb)
list(LENGTH packages count)
if(NOT count EQUAL 1)
    message(FATAL_ERROR "expected one package in ${OUT}, found: ${packages}")
endif()

execute_process(COMMAND dpkg-deb --contents ${packages} OUTPUT_VARIABLE contents
    COMMAND_ERROR_IS_FATAL ANY)
foreach(path
        ./usr/bin/vorbel
        ./usr/share/applications/${APP_ID}.desktop
        ./usr/share/metainfo/${APP_ID}.metainfo.xml
        ./usr/share/icons/hicolor/scalable/apps/${APP_ID}.svg)
    string(FIND "${contents}" " ${path}\n" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "the package lacks ${path}:\n${contents}")
    endif()
endforeach()

execute_process(COMMAND dpkg-deb --field ${packages} Depends Section OUTPUT_VARIABLE fields
    COMMAND_ERROR_IS_FATAL ANY)
foreach(wanted "libqt6widgets6" "libqt6gui6" "libqt6core6" "fonts-dejavu-core" "fonts-dejavu-extra"
        "Section: games")
    string(FIND "${fields}" "${wanted}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "the package's control fields lack ${wanted}:\n${fields}")
    endif()
endforeach()
