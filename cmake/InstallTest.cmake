# Installs the build into a fresh prefix and uses the installed copy as a user would: runs the
# program, compiles the installed headers, and builds and runs examples/library against the
# package. Run by CTest as `cmake -P`, with these variables:
#   SOURCE_DIR, BUILD_DIR, WORK_DIR   the project, its build, and the directory to work in
#   GENERATOR, CXX_COMPILER, LAUNCHER, BUILD_TYPE, CXX_FLAGS   as the build has them
#   STYLESHEET_DIR                    where the stylesheet goes, under the prefix

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE output
    ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    string(REPLACE ";" " " command "${ARGN}")
    message(FATAL_ERROR "${command} failed (${status}):\n${output}")
  endif()
  set(output "${output}" PARENT_SCOPE)
endfunction()

function(expect what output)
  if(NOT output MATCHES "${what}")
    message(FATAL_ERROR "expected \"${what}\" in:\n${output}")
  endif()
endfunction()

set(prefix ${WORK_DIR}/prefix)
file(REMOVE_RECURSE ${WORK_DIR})
run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})

foreach(file bin/QVSolverService ${STYLESHEET_DIR}/QVrL.xslt)
  if(NOT EXISTS ${prefix}/${file})
    message(FATAL_ERROR "${file} is not installed")
  endif()
endforeach()
run(${prefix}/bin/QVSolverService -qvil ${SOURCE_DIR}/examples/lp.qvil)
expect("<obj idx=\"-1\">32.5</obj>" "${output}")

# Every installed header, compiled with nothing but what the package gives.
set(include ${prefix}/include/QVSolverService)
file(GLOB_RECURSE headers RELATIVE ${include} ${include}/*.h)
list(TRANSFORM headers REPLACE "(.+)" "#include \"\\1\"\n")
file(WRITE ${WORK_DIR}/user/EveryHeader.cpp ${headers})
file(WRITE ${WORK_DIR}/user/CMakeLists.txt "
cmake_minimum_required(VERSION 3.25)
project(InstalledCopy LANGUAGES CXX)
add_subdirectory(${SOURCE_DIR}/examples/library example)
find_package(QVSolverService REQUIRED)
add_library(every_header OBJECT EveryHeader.cpp)
target_link_libraries(every_header PRIVATE qv::app)
")

run(${CMAKE_COMMAND} -S ${WORK_DIR}/user -B ${WORK_DIR}/build -G ${GENERATOR}
  -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_BUILD_TYPE=${BUILD_TYPE}
  -DCMAKE_CXX_COMPILER=${CXX_COMPILER} -DCMAKE_CXX_COMPILER_LAUNCHER=${LAUNCHER}
  "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}" "-DCMAKE_EXE_LINKER_FLAGS=${CXX_FLAGS}")
run(${CMAKE_COMMAND} --build ${WORK_DIR}/build)
run(${WORK_DIR}/build/example/library_example)
expect("^profit 32.5\n$" "${output}")
