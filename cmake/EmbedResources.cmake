# drill_embed_resources(<target> NAME <resource name> FILE <path> [NAME ... FILE ...])
#
# Compiles files into <target> as named resources. At run time they are found with
# FindResource("<resource name>") from toolkit/forms/Resources.h; nothing is read from disk.
function(drill_embed_resources target)
    set(pairs ${ARGN})
    set(entries "")
    set(arrays "")
    set(index 0)
    set(depends "")
    while(pairs)
        list(POP_FRONT pairs keyword1 name keyword2 path)
        if(NOT keyword1 STREQUAL "NAME" OR NOT keyword2 STREQUAL "FILE")
            message(FATAL_ERROR "drill_embed_resources: expected NAME <name> FILE <path>")
        endif()
        get_filename_component(path "${path}" ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
        list(APPEND depends "${path}")
        list(APPEND entries "${name}|${path}")
    endwhile()
    set(out "${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.cpp")
    add_custom_command(
        OUTPUT "${out}"
        COMMAND ${CMAKE_COMMAND} "-DOUT=${out}" "-DENTRIES=${entries}"
                -P "${DRILL_SOURCE_ROOT}/cmake/WriteResources.cmake"
        DEPENDS ${depends} "${DRILL_SOURCE_ROOT}/cmake/WriteResources.cmake"
        COMMENT "Embedding resources into ${target}"
        VERBATIM)
    target_sources(${target} PRIVATE "${out}")
endfunction()
