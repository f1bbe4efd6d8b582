# How our libraries, scanners, grammars and tests are built.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

find_package(FLEX 2.6 REQUIRED)
find_package(BISON 3.8 REQUIRED)

find_program(CCACHE ccache)
if(CCACHE)
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE})
endif()

add_compile_options(-Wall -Wextra -fno-semantic-interposition $<$<BOOL:${QV_WERROR}>:-Werror>)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION MATCHES "^12\\.")
  add_compile_options(-Wno-restrict)  # GCC bug 105651: a false alarm on "text" + std::string
endif()
if(QV_SANITIZE OR QV_BUILD_FUZZERS)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all
    -fno-omit-frame-pointer)
  add_compile_definitions(_GLIBCXX_ASSERTIONS)
  add_link_options(-fsanitize=address,undefined)
endif()
if(QV_BUILD_FUZZERS)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "QV_BUILD_FUZZERS needs clang: configure a separate build directory "
      "with CC=clang CXX=clang++ (cmake --preset fuzz does)")
  endif()
  # Coverage for the fuzzer in every library; only the fuzz targets link its main.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# qv_add_library(<folder> SOURCES ... [PUBLIC <library>...] [PRIVATE <library>...])
#
# Makes the library qv::<folder>. A source X.l or X.y goes through flex or bison; what they generate
# is included as "<folder>/X.lex.h" or "<folder>/X.tab.h", inside the library only.
function(qv_add_library folder)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;PUBLIC;PRIVATE")
  add_library(qv_${folder} STATIC)
  add_library(qv::${folder} ALIAS qv_${folder})
  foreach(source IN LISTS arg_SOURCES)
    cmake_path(GET source STEM stem)
    set(out ${CMAKE_CURRENT_BINARY_DIR}/${stem})
    if(source MATCHES "\\.l$")
      flex_target(${stem} ${source} ${out}.lex.cpp DEFINES_FILE ${out}.lex.h)
      set(source ${FLEX_${stem}_OUTPUTS})
    elseif(source MATCHES "\\.y$")
      bison_target(${stem} ${source} ${out}.tab.cpp DEFINES_FILE ${out}.tab.h
        COMPILE_FLAGS "-Wall -Werror")
      set(source ${BISON_${stem}_OUTPUTS})
    endif()
    target_sources(qv_${folder} PRIVATE ${source})
  endforeach()
  target_compile_features(qv_${folder} PUBLIC cxx_std_20)
  target_include_directories(qv_${folder}
    PUBLIC $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/src>
    PRIVATE ${PROJECT_BINARY_DIR}/src)
  target_link_libraries(qv_${folder} PUBLIC ${arg_PUBLIC} PRIVATE ${arg_PRIVATE})
endfunction()

# qv_add_tests(<folder> SOURCES ... [LIBRARIES <library>...])
#
# Makes the program <folder>_tests; CTest lists its tests as <folder>.<Suite>.<Test>.
function(qv_add_tests folder)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LIBRARIES")
  add_executable(${folder}_tests ${arg_SOURCES})
  target_link_libraries(${folder}_tests PRIVATE qv::${folder} qv_test_support ${arg_LIBRARIES})
  gtest_discover_tests(${folder}_tests TEST_PREFIX ${folder}. DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES)
endfunction()
