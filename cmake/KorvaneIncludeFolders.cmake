# Each library's #include lines name headers from the source root
# ("engine/simulate.h", "gui/model/target_model.h"). So that a library offers
# the targets linking it its own headers and no others, its include folder is
# a folder of its own in the build tree holding links to the library's source
# folders only: a target sees a header when it links the library the header
# belongs to, and an include of an unlinked library's header does not compile.
#
# korvane_own_include_folders(<target> <scope> <folder>...)
#   <scope>   PUBLIC (the library's users see the folders too), PRIVATE, or
#             INTERFACE (a header-only target)
#   <folder>  a folder (or a single header) below the source root, as the
#             #include lines write it
function(korvane_own_include_folders target scope)
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  foreach(folder ${ARGN})
    set(link ${root}/${folder})
    get_filename_component(parent ${link} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    set(source ${CMAKE_SOURCE_DIR}/${folder})
    if(IS_SYMLINK ${link})
      # A build folder configured again for a moved source tree.
      file(READ_SYMLINK ${link} linked)
      if(NOT linked STREQUAL source)
        file(REMOVE ${link})
      endif()
    endif()
    if(NOT IS_SYMLINK ${link})
      file(CREATE_LINK ${source} ${link} SYMBOLIC)
    endif()
  endforeach()
  target_include_directories(${target} ${scope} $<BUILD_INTERFACE:${root}>)
endfunction()
