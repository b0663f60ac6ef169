# Files built into executables as named resources, and the files they are made from.
#
# drill_embed_resources(<target> NAME <resource name> FILE <path> [NAME ... FILE ...])
#   Compiles files into <target> as named resources. At run time they are found with
#   FindResource("<resource name>") from toolkit/forms/Resources.h; nothing is read from disk.
#   The target gets the registry it needs (toolkit_forms) and waits for any file drawn at
#   build time, so that no user of a resource has to know where it comes from.
#
# drill_fill_definition(<output> TEMPLATE <template> PICTURES <NAME> <path> [<NAME> <path>...]
#                       [COMMENT <text>])
#   Writes the window definition <output>: the template with each @<NAME>@ replaced by the
#   bytes of the picture at <path>, in hexadecimal.
#
# drill_generated_file(<path> BY <target>)
#   <path> is written at build time by <target>; the two functions above wait for <target>
#   whenever they read <path>.

function(drill_generated_file path)
    cmake_parse_arguments(ARG "" "BY" "" ${ARGN})
    if(NOT ARG_BY)
        message(FATAL_ERROR "drill_generated_file(${path}): BY <target> is missing")
    endif()
    set_property(GLOBAL PROPERTY "DRILL_GENERATED_BY ${path}" ${ARG_BY})
endfunction()

# The files for a custom command's DEPENDS, each followed by the target that writes it, if any:
# a file written in another folder is only waited for through its target.
function(_drill_file_depends var)
    set(depends "")
    foreach(path IN LISTS ARGN)
        get_filename_component(path "${path}" ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
        list(APPEND depends "${path}")
        get_property(producer GLOBAL PROPERTY "DRILL_GENERATED_BY ${path}")
        if(producer)
            list(APPEND depends ${producer})
        endif()
    endforeach()
    set(${var} ${depends} PARENT_SCOPE)
endfunction()

function(drill_embed_resources target)
    set(pairs ${ARGN})
    set(entries "")
    set(files "")
    while(pairs)
        list(POP_FRONT pairs keyword1 name keyword2 path)
        if(NOT keyword1 STREQUAL "NAME" OR NOT keyword2 STREQUAL "FILE")
            message(FATAL_ERROR "drill_embed_resources: expected NAME <name> FILE <path>")
        endif()
        get_filename_component(path "${path}" ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
        list(APPEND files "${path}")
        list(APPEND entries "${name}|${path}")
    endwhile()
    _drill_file_depends(depends ${files})
    set(out "${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.cpp")
    add_custom_command(
        OUTPUT "${out}"
        COMMAND ${CMAKE_COMMAND} "-DOUT=${out}" "-DENTRIES=${entries}"
                -P "${DRILL_SOURCE_ROOT}/cmake/WriteResources.cmake"
        DEPENDS ${depends} "${DRILL_SOURCE_ROOT}/cmake/WriteResources.cmake"
        COMMENT "Embedding resources into ${target}"
        VERBATIM)
    target_sources(${target} PRIVATE "${out}")
    target_link_libraries(${target} PRIVATE toolkit_forms)
endfunction()

function(drill_fill_definition output)
    cmake_parse_arguments(ARG "" "TEMPLATE;COMMENT" "PICTURES" ${ARGN})
    if(NOT ARG_TEMPLATE)
        message(FATAL_ERROR "drill_fill_definition(${output}): TEMPLATE <template> is missing")
    endif()
    get_filename_component(template "${ARG_TEMPLATE}" ABSOLUTE)
    set(names "")
    set(defines "")
    set(pictures "")
    while(ARG_PICTURES)
        list(POP_FRONT ARG_PICTURES name path)
        get_filename_component(path "${path}" ABSOLUTE)
        list(APPEND names ${name})
        list(APPEND defines "-D${name}=${path}")
        list(APPEND pictures ${path})
    endwhile()
    _drill_file_depends(depends ${template} ${pictures})
    add_custom_command(
        OUTPUT ${output}
        COMMAND ${CMAKE_COMMAND} -DTEMPLATE=${template} -DOUT=${output} "-DPICTURES=${names}"
                ${defines} -P ${DRILL_SOURCE_ROOT}/cmake/FillDefinition.cmake
        DEPENDS ${depends} ${DRILL_SOURCE_ROOT}/cmake/FillDefinition.cmake
        COMMENT "${ARG_COMMENT}"
        VERBATIM)
endfunction()
