# The third-party libraries, as imported targets, so that their headers count as system headers.

find_package(PkgConfig REQUIRED)
pkg_check_modules(CoinUtils REQUIRED IMPORTED_TARGET coinutils)
pkg_check_modules(Solvers REQUIRED IMPORTED_TARGET osi-clp cbc osi-sym vol dylp ipopt bonmin)
# The remote client reads the answers of services with it.
find_package(LibXml2 REQUIRED)

# For libraries without a usable pkg-config module: ADOL-C's names a Boost library that it does
# not need, and the AMPL library has none.
function(qv_import_library name library header)
  find_library(${name}_LIBRARY ${library} REQUIRED)
  find_path(${name}_INCLUDE_DIR ${header} PATH_SUFFIXES ${ARGN} REQUIRED)
  if(NOT TARGET qv::${name})
    add_library(qv::${name} UNKNOWN IMPORTED)
    set_target_properties(qv::${name} PROPERTIES
      IMPORTED_LOCATION ${${name}_LIBRARY}
      INTERFACE_INCLUDE_DIRECTORIES ${${name}_INCLUDE_DIR})
  endif()
endfunction()

qv_import_library(Adolc adolc adolc/adolc.h)
qv_import_library(Ampl amplsolver asl.h ampl-netlib-solvers)

# Couenne as qv::Couenne: in an installed package the copy installed beside it, if the build made
# one; else that of pkg-config; else, in this project's own build, one made from source.
if(TARGET qv::Couenne)
  return()
endif()
if(QV_INSTALLED_COUENNE)
  add_library(qv::Couenne STATIC IMPORTED)
  set_target_properties(qv::Couenne PROPERTIES IMPORTED_LOCATION ${QV_INSTALLED_COUENNE}
    INTERFACE_LINK_LIBRARIES PkgConfig::Solvers)
  return()
endif()
pkg_check_modules(Couenne QUIET IMPORTED_TARGET couenne)
if(Couenne_FOUND)
  add_library(qv::Couenne INTERFACE IMPORTED)
  target_link_libraries(qv::Couenne INTERFACE PkgConfig::Couenne)
elseif(EXISTS ${CMAKE_CURRENT_LIST_DIR}/Couenne.cmake)
  include(${CMAKE_CURRENT_LIST_DIR}/Couenne.cmake)
else()
  message(FATAL_ERROR "pkg-config finds no Couenne (module couenne)")
endif()
