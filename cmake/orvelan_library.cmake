# Each folder of the program is one static library, and a file's folder says what it may include.
# A library's users see its headers as "FOLDER/header.h" through a directory of the build that holds
# only that folder (a symbolic link to it), never through the source tree's root: an include of a
# folder that the library does not link, such as "app/layout.h" in the batch tool, is not found and
# fails to build.
#
#   orvelan_library(TARGET FOLDER SOURCES file.cpp... [PUBLIC target...] [PRIVATE target...])
function(orvelan_library target folder)
    cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC;PRIVATE" ${ARGN})
    add_library(${target} STATIC ${ARG_SOURCES})
    orvelan_folder_headers(${target} PUBLIC ${folder})
    target_link_libraries(${target} PUBLIC orvelan_build_flags ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
endfunction()

# Makes the headers of FOLDER visible to TARGET (and, with PUBLIC or INTERFACE, to its users) as
# "FOLDER/header.h", and nothing else of the source tree.
function(orvelan_folder_headers target scope folder)
    set(root ${PROJECT_BINARY_DIR}/include/${folder})
    if(NOT EXISTS ${root}/${folder})
        file(MAKE_DIRECTORY ${root})
        file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
    endif()
    target_include_directories(${target} ${scope} ${root})
endfunction()
