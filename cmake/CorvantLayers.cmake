# corv_add_layer(NAME DIR <dir> [DEPS ...] [PUBLIC_LIBS ...])
#
# One static library per layer of the code base, one folder per layer: the sources are the
# .cpp files of DIR, so adding a file needs no edit here and a file's folder alone says
# which layer it belongs to. A layer without sources yet is an INTERFACE library, so that
# the layers above can already name it. docs/architecture.md gives the order.
function(corv_add_layer name)
  cmake_parse_arguments(L "" "DIR" "DEPS;PUBLIC_LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${L_DIR}/*.cpp)
  if(WIN32)
    list(FILTER sources EXCLUDE REGEX "_linux\\.cpp$")
  else()
    list(FILTER sources EXCLUDE REGEX "_win32\\.cpp$")
  endif()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${L_DEPS} ${L_PUBLIC_LIBS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${L_DEPS} ${L_PUBLIC_LIBS})
  endif()
endfunction()
