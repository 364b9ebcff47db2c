# The layers of the game and what each stands on.
#
# Every folder under src/ is one layer and one static library, station_<folder>,
# built from all the .cpp files of the folder (a new file pair needs no edit).
# A layer sees only its own headers and those of the layers it stands on: its
# include root, <build>/include/<folder>, holds one link, <folder> -> src/<folder>,
# and the roots of the layers below reach it through their libraries. So
# `#include "progress/X.h"` from src/economy fails to compile: the build keeps
# the arrows pointing down.
#
# station_layer(<folder> [<folder below> ...]) declares a layer. A folder that
# does not exist yet is skipped, so the planned layers below build the moment
# their folder appears. A folder under src/ that no line names stops the
# configuration with a message saying where to add it.

set(STATION_LAYERS "")
set(STATION_INCLUDE_ROOTS "${CMAKE_BINARY_DIR}/include")

function(station_layer name)
  set(deps ${ARGN})
  set(dir "${CMAKE_SOURCE_DIR}/src/${name}")
  set_property(GLOBAL APPEND PROPERTY STATION_DECLARED_LAYERS ${name})
  if(NOT IS_DIRECTORY "${dir}")
    return()
  endif()
  set(root "${STATION_INCLUDE_ROOTS}/${name}")
  file(MAKE_DIRECTORY "${root}")
  file(CREATE_LINK "${dir}" "${root}/${name}" SYMBOLIC)

  set(libs)
  set(below)
  foreach(d IN LISTS deps)
    if(d MATCHES "::")
      list(APPEND libs ${d})  # a package target
    elseif(IS_DIRECTORY "${CMAKE_SOURCE_DIR}/src/${d}")
      list(APPEND libs station_${d})
      get_property(under GLOBAL PROPERTY STATION_BELOW_${d})
      list(APPEND below ${d} ${under})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES below)
  # The layers this one stands on, directly or not (the tests use it).
  set_property(GLOBAL PROPERTY STATION_BELOW_${name} ${below})

  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(srcs)
    add_library(station_${name} STATIC ${srcs})
    target_include_directories(station_${name} PUBLIC "${root}")
    target_link_libraries(station_${name} PUBLIC ${libs})
  else()
    # A layer that has only headers so far.
    add_library(station_${name} INTERFACE)
    target_include_directories(station_${name} INTERFACE "${root}")
    target_link_libraries(station_${name} INTERFACE ${libs})
  endif()
  set_property(GLOBAL APPEND PROPERTY STATION_LAYER_TARGETS station_${name})
endfunction()

# True when layer `upper` stands on `lower` (or is it).
function(station_layer_reaches upper lower out)
  get_property(below GLOBAL PROPERTY STATION_BELOW_${upper})
  if(upper STREQUAL lower OR lower IN_LIST below)
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

# Every folder under src/ must be declared.
function(station_check_layers)
  get_property(declared GLOBAL PROPERTY STATION_DECLARED_LAYERS)
  # Listed on every build, so a new folder reconfigures the build by itself.
  file(GLOB entries CONFIGURE_DEPENDS RELATIVE "${CMAKE_SOURCE_DIR}/src" "${CMAKE_SOURCE_DIR}/src/*")
  foreach(e IN LISTS entries)
    if(IS_DIRECTORY "${CMAKE_SOURCE_DIR}/src/${e}" AND NOT e IN_LIST declared)
      message(FATAL_ERROR "src/${e} is not a layer yet: add `station_layer(${e} <layers it stands on>)` "
                          "to the layer table in CMakeLists.txt (docs/architecture.md, \"Adding a folder\")")
    endif()
  endforeach()
endfunction()
