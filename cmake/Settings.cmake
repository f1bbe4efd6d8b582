# The names and locations that go into documents and requests. A site sets them to match its
# remote service, for example: cmake --preset release -DQV_SERVICE_NAMESPACE=http://solve.example/ns

set(QV_NAMESPACE "urn:quorvane:qv"
  CACHE STRING "XML namespace of QViL, QVoL and QVrL documents")
set(QV_SERVICE_NAMESPACE "urn:quorvane:qv:service"
  CACHE STRING "XML namespace of the operations of the remote service")
set(QV_SCHEMA_BASE "http://quorvane.example/schemas/"
  CACHE STRING "Location of the schema version directories, ending in a slash")
set(QV_STYLESHEET_BASE ""
  CACHE STRING "Location of the stylesheets, ending in a slash (empty: where they are installed)")

set(QV_STYLESHEET_DIR "${CMAKE_INSTALL_DATADIR}/${PROJECT_NAME}/stylesheets")
if(NOT QV_STYLESHEET_BASE)
  cmake_path(ABSOLUTE_PATH QV_STYLESHEET_DIR BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}"
    OUTPUT_VARIABLE installed_stylesheets)
  set(QV_STYLESHEET_BASE "file://${installed_stylesheets}/")
endif()

foreach(base QV_SCHEMA_BASE QV_STYLESHEET_BASE)
  if(NOT ${base} MATCHES "/$")
    message(FATAL_ERROR "${base} must end in a slash: ${${base}}")
  endif()
endforeach()
