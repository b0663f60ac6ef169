# The faces a Windows program ships beside it, in the folder "fonts" (toolkit/text/WindowsFaces.cpp
# finds them there), taken from DRILL_WINDOWS_FACES, the folder of Debian's Liberation faces that
# scripts/build-windows.sh fetches.
#
# drill_ship_faces(<target>)
#   Copies the faces beside the target's executable whenever it is built.
if(NOT DRILL_WINDOWS_FACES OR NOT EXISTS "${DRILL_WINDOWS_FACES}/LiberationSans-Regular.ttf")
    message(FATAL_ERROR "DRILL_WINDOWS_FACES names no folder with LiberationSans-Regular.ttf "
                        "(scripts/build-windows.sh fetches Debian's fonts-liberation2)")
endif()
set(DRILL_WINDOWS_FACE_FILES ${DRILL_WINDOWS_FACES}/LiberationSans-Regular.ttf)

function(drill_ship_faces target)
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -E make_directory $<TARGET_FILE_DIR:${target}>/fonts
        COMMAND ${CMAKE_COMMAND} -E copy_if_different ${DRILL_WINDOWS_FACE_FILES}
                $<TARGET_FILE_DIR:${target}>/fonts/
        VERBATIM)
endfunction()
