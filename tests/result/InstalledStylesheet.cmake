# Installs the stylesheets under STAGE and checks that the one for results is where the documents
# look for it: at BASE, a file:// location.
file(REMOVE_RECURSE ${STAGE})
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${STAGE}
    ${CMAKE_COMMAND} --install ${BUILD} --component stylesheets
  COMMAND_ERROR_IS_FATAL ANY OUTPUT_QUIET)
string(REGEX REPLACE "^file://" "" directory ${BASE})
execute_process(
  COMMAND ${CMAKE_COMMAND} -E compare_files ${SOURCE} ${STAGE}${directory}QVrL.xslt
  RESULT_VARIABLE differs)
if(differs)
  message(FATAL_ERROR "${BASE}QVrL.xslt is not the installed stylesheet")
endif()
