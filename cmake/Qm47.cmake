# Build helpers shared by every folder.

# qm47_deliverable(<Name> SOURCES ... [CONVERSIONS] [CONVERSIONS_LEGACY] [EXTRA_SOURCES ...])
#
# Builds the deliverable's code as a static library qm47_<name>_core (what its tests link) and
# the shared library libQM47_<Name>.so from it plus <folder>/register.cpp, which defines the
# registration entry point. CONVERSIONS compiles the value conversions into the deliverable;
# CONVERSIONS_LEGACY compiles them in their older forms. Each deliverable hides its own symbols,
# so its build of shared sources never interposes another deliverable's.
function(qm47_deliverable name)
  cmake_parse_arguments(ARG "CONVERSIONS;CONVERSIONS_LEGACY" "" "SOURCES;EXTRA_SOURCES" ${ARGN})
  string(TOLOWER ${name} lower)
  set(core qm47_${lower}_core)
  set(sources ${ARG_SOURCES} ${ARG_EXTRA_SOURCES})
  if(ARG_CONVERSIONS OR ARG_CONVERSIONS_LEGACY)
    include(${CMAKE_SOURCE_DIR}/conversions/sources.cmake)
    list(APPEND sources ${QM47_CONVERSIONS_SOURCES})
  endif()
  if(NOT sources)
    set(sources ${CMAKE_SOURCE_DIR}/common/empty.cpp)
  endif()
  add_library(${core} STATIC ${sources})
  target_compile_definitions(${core} PUBLIC QM47_LIBRARY=L"QM47_${name}")
  if(ARG_CONVERSIONS_LEGACY)
    target_compile_definitions(${core} PUBLIC QM47_CONVERSIONS_LEGACY=1)
  endif()
  target_link_libraries(${core} PUBLIC qm_common qm_platform)
  set_target_properties(${core} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)

  add_library(QM47_${name} SHARED ${CMAKE_CURRENT_SOURCE_DIR}/register.cpp)
  target_link_libraries(QM47_${name} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${core}>" qm_common qm_platform)
  set_target_properties(QM47_${name} PROPERTIES OUTPUT_NAME QM47_${name}
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON
    VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR})
  target_compile_definitions(QM47_${name} PRIVATE
    QM47_VERSION_MAJOR=${PROJECT_VERSION_MAJOR} QM47_VERSION_MINOR=${PROJECT_VERSION_MINOR}
    QM47_VERSION_PATCH=${PROJECT_VERSION_PATCH})
  target_compile_definitions(${core} PUBLIC
    QM47_VERSION_MAJOR=${PROJECT_VERSION_MAJOR} QM47_VERSION_MINOR=${PROJECT_VERSION_MINOR}
    QM47_VERSION_PATCH=${PROJECT_VERSION_PATCH})
  set_property(GLOBAL APPEND PROPERTY QM47_DELIVERABLES QM47_${name})
endfunction()

# qm47_test(<target> SOURCES ... [LIBS ...])
# A GoogleTest executable whose cases CTest lists one by one. Each test process runs with its
# own temporary, print, Windows and system folders (set up by qm_testsupport).
function(qm47_test target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT BUILD_TESTING)
    return()
  endif()
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} "$<LINK_LIBRARY:WHOLE_ARCHIVE,qm_testsupport>"
    GTest::gtest_main GTest::gmock)
  target_compile_definitions(${target} PRIVATE QM47_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    QM47_TESTDATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/testdata")
  get_property(deliverables GLOBAL PROPERTY QM47_DELIVERABLES)
  set(workdir ${CMAKE_CURRENT_BINARY_DIR}/${target}.work)
  file(MAKE_DIRECTORY ${workdir})
  gtest_discover_tests(${target}
    WORKING_DIRECTORY ${workdir}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QM47_LIBRARY_PATH=${CMAKE_BINARY_DIR}/lib" TIMEOUT 300)
endfunction()

# qm47_benchmark(<target> SOURCES ... [LIBS ...])
function(qm47_benchmark target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} benchmark::benchmark)
  target_compile_definitions(${target} PRIVATE QM47_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
endfunction()

# qm47_fuzzer(<target> SOURCES ... [LIBS ...])
# A libFuzzer target (fuzz preset only).
function(qm47_fuzzer target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT QM47_FUZZERS)
    return()
  endif()
  add_executable(${target} ${ARG_SOURCES})
  target_compile_options(${target} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_options(${target} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(${target} PRIVATE ${ARG_LIBS})
endfunction()
