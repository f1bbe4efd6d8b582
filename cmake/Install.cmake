# What `cmake --install` puts in place: the program, the stylesheet, and the libraries with their
# headers and the package QVSolverService, whose targets qv::common ... qv::app carry the names of
# this build. A program that uses them: examples/library.

include(CMakePackageConfigHelpers)

set(QV_LIBRARIES common instance instance_io option option_io result solvers agent app)
set(QV_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/${PROJECT_NAME})
set(QV_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/${PROJECT_NAME})

# The headers that a user can include: those that lead to no header of a solver library (which
# end in .hpp), since the package gives only the link flags of those libraries. The generated
# headers of the scanners and grammars are included by sources only.
function(qv_installable_headers output)
  set(headers "")
  foreach(folder IN LISTS QV_LIBRARIES)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}/src
      ${PROJECT_SOURCE_DIR}/src/${folder}/*.h)
    list(APPEND headers ${found})
  endforeach()
  set(internal "")
  set(changed TRUE)
  while(changed)
    set(changed FALSE)
    foreach(header IN LISTS headers)
      file(STRINGS ${PROJECT_SOURCE_DIR}/src/${header} includes REGEX "^#include ")
      foreach(line IN LISTS includes)
        if(line MATCHES "<[^>]+\\.hpp>" OR
           (line MATCHES "\"([^\"]+)\"" AND CMAKE_MATCH_1 IN_LIST internal))
          list(APPEND internal ${header})
          list(REMOVE_ITEM headers ${header})
          set(changed TRUE)
          break()
        endif()
      endforeach()
    endforeach()
  endwhile()
  set(${output} ${headers} PARENT_SCOPE)
endfunction()

foreach(folder IN LISTS QV_LIBRARIES)
  set_target_properties(qv_${folder} PROPERTIES EXPORT_NAME ${folder})
  target_include_directories(qv_${folder} PUBLIC $<INSTALL_INTERFACE:${QV_INSTALL_INCLUDEDIR}>)
  list(APPEND qv_targets qv_${folder})
endforeach()
qv_installable_headers(headers)
foreach(header IN LISTS headers)
  cmake_path(GET header PARENT_PATH directory)
  install(FILES src/${header} DESTINATION ${QV_INSTALL_INCLUDEDIR}/${directory})
endforeach()

install(TARGETS QVSolverService ${qv_targets} EXPORT QVSolverServiceTargets)
install(FILES stylesheets/QVrL.xslt DESTINATION ${QV_STYLESHEET_DIR} COMPONENT stylesheets)

# The libraries are static: a program that links them also needs the solver libraries, ADOL-C, the
# AMPL library and libxml2, which the package finds as this build does, and Couenne: a Couenne
# that the build made from source is installed beside our libraries, with its licence.
set(QV_INSTALLED_COUENNE "")
if(QV_COUENNE_LIBRARY)
  set(QV_INSTALLED_COUENNE ${CMAKE_INSTALL_LIBDIR}/${PROJECT_NAME}/libCouenne.a)
  install(FILES ${QV_COUENNE_LIBRARY} DESTINATION ${CMAKE_INSTALL_LIBDIR}/${PROJECT_NAME})
  install(FILES ${QV_COUENNE_PREFIX}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR}
    RENAME Couenne-LICENSE)
endif()
install(EXPORT QVSolverServiceTargets NAMESPACE qv:: DESTINATION ${QV_INSTALL_CMAKEDIR})
configure_package_config_file(cmake/QVSolverServiceConfig.cmake.in
  ${PROJECT_BINARY_DIR}/QVSolverServiceConfig.cmake INSTALL_DESTINATION ${QV_INSTALL_CMAKEDIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/QVSolverServiceConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES
  ${PROJECT_BINARY_DIR}/QVSolverServiceConfig.cmake
  ${PROJECT_BINARY_DIR}/QVSolverServiceConfigVersion.cmake
  cmake/Dependencies.cmake
  DESTINATION ${QV_INSTALL_CMAKEDIR})

if(QV_BUILD_TESTS)
  add_test(NAME install.LibraryExample COMMAND ${CMAKE_COMMAND}
    -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DBUILD_DIR=${PROJECT_BINARY_DIR}
    -DWORK_DIR=${PROJECT_BINARY_DIR}/install-test -DGENERATOR=${CMAKE_GENERATOR}
    -DCXX_COMPILER=${CMAKE_CXX_COMPILER} -DLAUNCHER=${CCACHE} -DBUILD_TYPE=${CMAKE_BUILD_TYPE}
    -DCXX_FLAGS=$<$<BOOL:${QV_SANITIZE}>:-fsanitize=address,undefined>
    -DSTYLESHEET_DIR=${QV_STYLESHEET_DIR} -P ${PROJECT_SOURCE_DIR}/cmake/InstallTest.cmake)
endif()
