# Couenne, which Debian does not package, built from the source of its release. Defines the target
# qv::Couenne and QV_COUENNE_LIBRARY, the static library that `cmake --install` puts beside ours.
#
# The source is the archive that the environment variable QV_COUENNE_ARCHIVE (or the cache
# variable of that name) names, a path relative to the checkout if it is not absolute; without one
# it is downloaded. The library is built once into QV_DEPENDENCY_DIR, which all build trees of the
# checkout share, and is built again only for an archive with other contents or for other flags.
# Its configure script needs make and the development packages of Bonmin and its solvers
# (scripts/packages).

set(QV_COUENNE_VERSION 0.5.8)
set(QV_COUENNE_URL
  "https://github.com/coin-or/Couenne/archive/refs/tags/releases/${QV_COUENNE_VERSION}.tar.gz")
set(QV_COUENNE_ARCHIVE ""
  CACHE FILEPATH "The source archive of Couenne ${QV_COUENNE_VERSION} (empty: download it)")
if(DEFINED ENV{QV_COUENNE_ARCHIVE})
  set_property(CACHE QV_COUENNE_ARCHIVE PROPERTY VALUE "$ENV{QV_COUENNE_ARCHIVE}")
endif()
set(QV_DEPENDENCY_DIR "${PROJECT_SOURCE_DIR}/build-dependencies"
  CACHE PATH "Where the libraries built from source go, shared by the build trees")

# Flags added to those of Couenne's optimized build (-O3 -DNDEBUG), which CXXFLAGS would replace:
# its code has `register`, which C++17 removed, and Debian's Ipopt headers want HAVE_CSTDDEF.
# Left on, Couenne's assertions stop searches that its release goes on with: a branch on a bound
# beyond the LP solver's infinity leaves that side of the node as it was, which it asserts against.
set(QV_COUENNE_FLAGS "ADD_CXXFLAGS=-DHAVE_CSTDDEF -std=gnu++14 -w" "ADD_CFLAGS=-w")

function(qv_couenne_fail why)
  message(FATAL_ERROR "${why}\n"
    "Couenne ${QV_COUENNE_VERSION} is built from its source archive, which can be downloaded from "
    "${QV_COUENNE_URL}\n"
    "Name a copy of it in the environment variable QV_COUENNE_ARCHIVE, for example\n"
    "  QV_COUENNE_ARCHIVE=$HOME/Couenne-${QV_COUENNE_VERSION}.tar.gz scripts/build\n"
    "or configure with -DQV_COUENNE_ARCHIVE=PATH. A Couenne that pkg-config finds (module "
    "couenne) is used instead of building one.")
endfunction()

# The archive: the one named, else the download, which is kept for later configurations.
function(qv_couenne_archive output)
  if(QV_COUENNE_ARCHIVE)
    cmake_path(ABSOLUTE_PATH QV_COUENNE_ARCHIVE BASE_DIRECTORY "${PROJECT_SOURCE_DIR}"
      NORMALIZE OUTPUT_VARIABLE archive)
    if(NOT EXISTS "${archive}")
      qv_couenne_fail("The Couenne archive that QV_COUENNE_ARCHIVE names does not exist: ${archive}")
    endif()
  else()
    set(archive "${QV_DEPENDENCY_DIR}/downloads/Couenne-${QV_COUENNE_VERSION}.tar.gz")
    if(NOT EXISTS "${archive}")
      message(STATUS "Downloading ${QV_COUENNE_URL}")
      file(DOWNLOAD "${QV_COUENNE_URL}" "${archive}.part" STATUS status TLS_VERIFY ON
        INACTIVITY_TIMEOUT 60)
      list(GET status 0 code)
      if(NOT code EQUAL 0)
        file(REMOVE "${archive}.part")
        list(GET status 1 text)
        qv_couenne_fail("The source of Couenne could not be downloaded: ${text}")
      endif()
      file(RENAME "${archive}.part" "${archive}")
    endif()
  endif()
  set(${output} "${archive}" PARENT_SCOPE)
endfunction()

function(qv_couenne_step log)
  execute_process(COMMAND ${ARGN} OUTPUT_FILE "${log}" ERROR_FILE "${log}.errors"
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    file(READ "${log}.errors" errors)
    string(REPLACE ";" " " command "${ARGN}")
    message(FATAL_ERROR "Building Couenne failed at: ${command}\n${errors}\n"
      "The whole output is in ${log}.")
  endif()
endfunction()

# Unpacks, configures, makes and installs Couenne into `prefix`. Either release archive unpacks
# into one folder: Couenne-0.5.8/ or, from the repository's releases, Couenne-releases-0.5.8/.
function(qv_couenne_build archive prefix)
  set(work "${prefix}.work")
  file(REMOVE_RECURSE "${work}" "${prefix}")
  file(MAKE_DIRECTORY "${work}/build")
  file(ARCHIVE_EXTRACT INPUT "${archive}" DESTINATION "${work}")
  file(GLOB source LIST_DIRECTORIES true "${work}/Couenne-*")
  if(NOT source MATCHES "^[^;]+$" OR NOT EXISTS "${source}/configure")
    qv_couenne_fail("${archive} is not the source archive of a Couenne release.")
  endif()
  find_program(QV_MAKE make)
  if(NOT QV_MAKE)
    qv_couenne_fail("Building Couenne needs make (Debian's package make).")
  endif()
  execute_process(COMMAND pkg-config --libs bonmin OUTPUT_VARIABLE bonmin
    OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(DEFINED ENV{CMAKE_BUILD_PARALLEL_LEVEL})
    set(jobs $ENV{CMAKE_BUILD_PARALLEL_LEVEL})
  else()
    cmake_host_system_information(RESULT jobs QUERY NUMBER_OF_LOGICAL_CORES)
  endif()

  message(STATUS "Building Couenne from ${archive}: a minute or two, once")
  # Only the static library is made: the driver needs no program, and that needs Bonmin's AMPL
  # part. No Fortran compiler is needed: it would only tell how LAPACK's names are formed.
  qv_couenne_step("${work}/configure.log" ${CMAKE_COMMAND} -E chdir "${work}/build"
    "${source}/configure" "--prefix=${prefix}" --disable-shared --with-pic
    "--with-bonmin-lib=${bonmin}" --with-bonmin-incdir=/usr/include/coin F77=unavailable
    "ac_cv_f77_mangling=lower case, underscore, no extra underscore" ${QV_COUENNE_FLAGS})
  qv_couenne_step("${work}/make.log" ${QV_MAKE} -C "${work}/build" -j${jobs} install)
  file(COPY "${source}/LICENSE" DESTINATION "${prefix}")
  file(REMOVE_RECURSE "${work}")
endfunction()

function(qv_build_couenne)
  qv_couenne_archive(archive)
  # Another archive or other flags make another library.
  file(SHA256 "${archive}" digest)
  string(SHA256 digest "${digest}${QV_COUENNE_FLAGS}")
  string(SUBSTRING "${digest}" 0 16 digest)
  set(prefix "${QV_DEPENDENCY_DIR}/couenne-${QV_COUENNE_VERSION}-${digest}")
  set(library "${prefix}/lib/libCouenne.a")
  # One configuration at a time builds it; the others wait and then find it there.
  file(MAKE_DIRECTORY "${QV_DEPENDENCY_DIR}")
  file(LOCK "${QV_DEPENDENCY_DIR}/couenne.lock" GUARD FUNCTION TIMEOUT 1800)
  if(NOT EXISTS "${prefix}/built")
    qv_couenne_build("${archive}" "${prefix}")
    file(TOUCH "${prefix}/built")
  endif()
  set(QV_COUENNE_LIBRARY "${library}" PARENT_SCOPE)
  set(QV_COUENNE_PREFIX "${prefix}" PARENT_SCOPE)
endfunction()

qv_build_couenne()
add_library(qv::Couenne STATIC IMPORTED)
set_target_properties(qv::Couenne PROPERTIES
  IMPORTED_LOCATION "${QV_COUENNE_LIBRARY}"
  INTERFACE_INCLUDE_DIRECTORIES "${QV_COUENNE_PREFIX}/include/coin"
  INTERFACE_LINK_LIBRARIES PkgConfig::Solvers)
