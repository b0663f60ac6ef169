# Libraries that export only their own headers, so that the build keeps the layers apart.
#
# A library's headers are staged, as links to the sources, under
#   <build>/include/<library>/<folder from the source root>/<header>
# and that folder is the library's one public include directory; the source root itself is on
# no include path. A file can therefore include "toolkit/graphics/Canvas.h" only when its target
# links toolkit_graphics, directly or through a library that passes it on (PUBLIC). An include
# across a layer that the target does not link fails to build:
#   fatal error: toolkit/graphics/Canvas.h: No such file or directory
#
# drill_library(<name> STATIC|OBJECT|INTERFACE [<source>...]
#               [HEADERS <header>...] [PRIVATE_HEADERS <header>...])
#   A library of the current folder. HEADERS are its public headers; without the keyword, every
#   .h of the folder not named in PRIVATE_HEADERS, found again whenever the folder's headers
#   change. A folder that holds several libraries names each one's HEADERS. PRIVATE_HEADERS
#   are seen by the library's own sources only.
#
# drill_own_headers(<target> [<header>...])
#   Headers of an executable's folder (by default all of them), seen by its own sources only.

function(drill_library name kind)
    cmake_parse_arguments(ARG "" "" "HEADERS;PRIVATE_HEADERS" ${ARGN})
    if(NOT kind MATCHES "^(STATIC|OBJECT|INTERFACE)$")
        message(FATAL_ERROR "drill_library(${name}): the kind is STATIC, OBJECT or INTERFACE, "
                            "not '${kind}'")
    endif()
    add_library(${name} ${kind} ${ARG_UNPARSED_ARGUMENTS})
    if("HEADERS" IN_LIST ARGN)
        set(headers ${ARG_HEADERS})
    else()
        _drill_folder_headers(headers)
        foreach(private IN LISTS ARG_PRIVATE_HEADERS)
            get_filename_component(private ${private} ABSOLUTE)
            list(REMOVE_ITEM headers ${private})
        endforeach()
    endif()
    if(kind STREQUAL "INTERFACE")
        set(scope INTERFACE)
    else()
        set(scope PUBLIC)
    endif()
    _drill_stage_headers(${name} include ${scope} ${headers})
    if(ARG_PRIVATE_HEADERS)
        _drill_stage_headers(${name} include-private PRIVATE ${ARG_PRIVATE_HEADERS})
    endif()
    # A header exported by two libraries would let a target reach it without linking its owner.
    foreach(header IN LISTS headers)
        get_filename_component(header ${header} ABSOLUTE)
        get_property(owner GLOBAL PROPERTY "DRILL_HEADER_OWNER ${header}")
        if(owner AND NOT owner STREQUAL name)
            message(FATAL_ERROR "drill_library(${name}): ${header} is already a header of ${owner}")
        endif()
        set_property(GLOBAL PROPERTY "DRILL_HEADER_OWNER ${header}" ${name})
    endforeach()
endfunction()

function(drill_own_headers target)
    set(headers ${ARGN})
    if(NOT headers)
        _drill_folder_headers(headers)
    endif()
    if(headers)
        _drill_stage_headers(${target} include-private PRIVATE ${headers})
    endif()
endfunction()

function(_drill_folder_headers var)
    file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    set(${var} ${headers} PARENT_SCOPE)
endfunction()

# Links the headers into <build>/<area>/<target>/ by their paths from the source root, removes
# what an earlier run staged there and is gone now, and adds the folder to the target's include
# path in the scope given.
function(_drill_stage_headers target area scope)
    set(root ${CMAKE_BINARY_DIR}/${area}/${target})
    set(staged "")
    foreach(header IN LISTS ARGN)
        get_filename_component(header ${header} ABSOLUTE)
        if(NOT EXISTS ${header})
            message(FATAL_ERROR "${target}: the header ${header} does not exist")
        endif()
        file(RELATIVE_PATH path ${DRILL_SOURCE_ROOT} ${header})
        if(path MATCHES "^\\.\\./")
            message(FATAL_ERROR "${target}: the header ${header} is outside the source tree")
        endif()
        set(link ${root}/${path})
        list(APPEND staged ${link})
        if(IS_SYMLINK ${link})
            file(READ_SYMLINK ${link} current)
            if(current STREQUAL header)
                continue()
            endif()
        endif()
        get_filename_component(folder ${link} DIRECTORY)
        file(MAKE_DIRECTORY ${folder})
        file(CREATE_LINK ${header} ${link} RESULT failed SYMBOLIC)
        if(failed)
            # A file system without links: a copy, which CMake renews whenever the header changes.
            configure_file(${header} ${link} COPYONLY)
        endif()
    endforeach()
    file(GLOB_RECURSE previous LIST_DIRECTORIES false ${root}/*)
    foreach(old IN LISTS previous)
        if(NOT old IN_LIST staged)
            file(REMOVE ${old})
        endif()
    endforeach()
    target_include_directories(${target} ${scope} ${root})
endfunction()
