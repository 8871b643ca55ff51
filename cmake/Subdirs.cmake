# torvik_add_existing_subdirs(<dir>...): add each listed folder that has a
# CMakeLists.txt, so test and benchmark folders appear as their code lands.
function(torvik_add_existing_subdirs)
  foreach(dir ${ARGN})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()
