# Shared build settings for every target of the project.

function(dovrel_add_subdirectory_if_present dir)
  if(EXISTS ${CMAKE_SOURCE_DIR}/${dir}/CMakeLists.txt)
    add_subdirectory(${dir})
  endif()
endfunction()

add_library(dovrel_warnings INTERFACE)
target_compile_options(dovrel_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
  -Wcast-align -Wunused -Woverloaded-virtual -Wdouble-promotion -Wformat=2
  -Wimplicit-fallthrough
  # Catalog rows are designated initialisers that leave absent optionals out on purpose.
  -Wno-missing-field-initializers)
# The sanitizer pass is built with clang (a third faster than g++ at -O0 here). clang reports the
# from_json that NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE writes beside a to_json when a file only
# encodes; the g++ pass still reports every unused function of ours.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  target_compile_options(dovrel_warnings INTERFACE -Wno-unused-function)
endif()
# GCC moves the rarely run parts of a function (its landing pads among them) into a ".cold" part,
# and writes an unwind entry of length zero for a part that comes out empty. Such an entry can
# start where another function's cold part starts; a lookup of that code in the linker's sorted
# table may then land on the empty entry, and an exception passing through finds no unwind entry
# and ends the program. Functions kept whole have one entry each.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options(-fno-reorder-blocks-and-partition)
endif()
# Warnings stop our own builds (the presets and scripts/test turn this on), never a user's or a
# packager's plain configure with another compiler or other optimisation flags.
if(DOVREL_WARNINGS_AS_ERRORS)
  target_compile_options(dovrel_warnings INTERFACE -Werror)
endif()
if(DOVREL_SANITIZE)
  # The code under test gets both sanitizers. The test programs' own code (GoogleTest's macros
  # expand to a great deal of it) is checked by AddressSanitizer only: undefined-behaviour
  # checks there doubled the time to compile a test and guard nothing that ships.
  set(dovrel_is_test_code "$<BOOL:$<TARGET_PROPERTY:DOVREL_TEST_PROGRAM>>")
  target_compile_options(dovrel_warnings INTERFACE
    "$<IF:${dovrel_is_test_code},-fsanitize=address,-fsanitize=address$<COMMA>undefined>"
    -fno-omit-frame-pointer
    "$<$<NOT:${dovrel_is_test_code}>:-fno-sanitize-recover=undefined>")
  # Not position-independent: an instrumented program carries over a million relocations that
  # a PIE would have the loader apply at every start, and the tests start such programs often.
  target_link_options(dovrel_warnings INTERFACE -fsanitize=address,undefined -no-pie)
endif()

# ld.lld links our programs in about a quarter of the CPU time GNU ld takes; the
# package is in scripts/packages.txt, and a machine without it keeps its default linker.
find_program(DOVREL_LLD ld.lld)
if(DOVREL_LLD)
  add_link_options(-fuse-ld=lld)
endif()

# The compile and link settings every test program has: the libraries it tests, GoogleTest with
# its main(), the warnings, test code unoptimised (see below).
function(dovrel_set_up_test_code target libs)
  set_target_properties(${target} PROPERTIES DOVREL_TEST_PROGRAM ON)
  target_link_libraries(${target} PRIVATE ${libs} dovrel_warnings GTest::gmock GTest::gtest_main)
  if(NOT DOVREL_SANITIZE)
    target_compile_options(${target} PRIVATE -O0)
  endif()
endfunction()

# dovrel_add_test_program(name LABELS label... SOURCES a.cpp b.cpp LIBS lib1 lib2 [PCH_GROUP group]
#                         [SLOW Suite.Case...])
# Builds one GoogleTest program from the test files of one folder (or of one library) and
# registers each of its cases with CTest as "<folder>/<Suite>.<Case>", <folder> being the
# program's folder below tests/, with the labels given: the layer it tests (kit, kit-ui, platform,
# core, cli, app) and `qt` for a program that exists only in a build with the windowed application
# (DOVREL_APP). The cases named in SLOW (stress tests that take minutes) are labelled `slow` too,
# which the edit loop (scripts/test --quick) leaves out. CTest runs every case in a process of its
# own, so the cases of one program share no state but what their files set up for the whole
# program (a global test environment, such as the Qt application object of
# tests/**/QtTestApplication.h); files that need another application object go in a program of
# their own. One program per folder instead of one per file: a change to a library relinks a few
# programs, not a hundred.
# Every test program starts from one precompiled header (GoogleTest, GoogleMock, nlohmann::json
# and common standard headers), built once and reused by all the others: parsing those headers was
# most of the time spent compiling a test. Programs whose libraries change the code generation
# flags (Qt asks for -fPIC where our executables have -fPIE) cannot use that header: they name a
# group of their own and share one header within it. The header is built by a program of its own
# that has nothing else (dovrel_test_pch_host<group>, never run): a definition given to a test
# program, such as a stand-in's path, would be baked into the header and make GCC refuse it in
# every program without that definition (or with another value). Test code itself is compiled without optimisation
# (optimising GoogleTest's expanded macros was a fifth of a test's compile time and made no test
# faster to run); what it tests keeps the build's own.
function(dovrel_add_test_program name)
  cmake_parse_arguments(ARG "" "PCH_GROUP" "SOURCES;LIBS;LABELS;SLOW" ${ARGN})
  if(NOT ARG_SOURCES)
    return()
  endif()
  if(NOT ARG_LABELS)
    message(FATAL_ERROR "dovrel_add_test_program(${name}): name the layer it tests in LABELS")
  endif()
  set(pch_host dovrel_test_pch_host${ARG_PCH_GROUP})
  if(NOT TARGET ${pch_host})
    set(host_source ${CMAKE_BINARY_DIR}/dovrel_test_pch_host.cpp)
    if(NOT EXISTS ${host_source})
      file(WRITE ${host_source} "// Builds the test programs' precompiled header; never run.\n")
    endif()
    add_executable(${pch_host} EXCLUDE_FROM_ALL ${host_source})
    # Qt's test library defines the folders of the program that links it (QT_TESTCASE_BUILDDIR),
    # which differ from program to program.
    set(host_libs ${ARG_LIBS})
    list(REMOVE_ITEM host_libs Qt6::Test)
    dovrel_set_up_test_code(${pch_host} "${host_libs}")
    set_target_properties(${pch_host} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    target_precompile_headers(${pch_host} PRIVATE
      <gmock/gmock.h> <gtest/gtest.h> <nlohmann/json.hpp>
      <algorithm> <chrono> <filesystem> <fstream> <functional> <map> <memory> <mutex>
      <optional> <set> <sstream> <string> <string_view> <thread> <vector>)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  dovrel_set_up_test_code(${name} "${ARG_LIBS}")
  target_precompile_headers(${name} REUSE_FROM ${pch_host})
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  gtest_discover_tests(${name} TEST_PREFIX "${folder}/" TEST_LIST ${name}_cases
                       DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
  # The cases are known only once the program is built, and gtest_discover_tests hands a list
  # value to set_tests_properties unquoted: the labels are set by a file CTest reads after the
  # cases' own. A slow case that the program no longer has is passed over.
  set(labels_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_labels.cmake)
  list(TRANSFORM ARG_SLOW PREPEND "${folder}/")
  file(WRITE ${labels_file} "if(${name}_cases)\n"
                            "  set_tests_properties(\${${name}_cases} PROPERTIES LABELS \"${ARG_LABELS}\")\n"
                            "  foreach(slow_case ${ARG_SLOW})\n"
                            "    list(FIND ${name}_cases \${slow_case} found)\n"
                            "    if(NOT found EQUAL -1)\n"
                            "      set_tests_properties(\${slow_case} PROPERTIES LABELS \"${ARG_LABELS};slow\")\n"
                            "    endif()\n"
                            "  endforeach()\n"
                            "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${labels_file})
endfunction()

# dovrel_test_sources(variable [RECURSE] [EXCLUDE regex...] [ONLY regex])
# The *_test.cpp files below the current folder (RECURSE) or in it, less those whose path relative
# to it matches an EXCLUDE regex; with ONLY, just those that match it. A new test file lands in its
# folder's program without an edit.
function(dovrel_test_sources variable)
  cmake_parse_arguments(ARG "RECURSE" "ONLY" "EXCLUDE" ${ARGN})
  if(ARG_RECURSE)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
         ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  else()
    file(GLOB sources CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
         ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  endif()
  foreach(regex ${ARG_EXCLUDE})
    list(FILTER sources EXCLUDE REGEX "${regex}")
  endforeach()
  if(ARG_ONLY)
    list(FILTER sources INCLUDE REGEX "${ARG_ONLY}")
  endif()
  list(SORT sources)
  set(${variable} ${sources} PARENT_SCOPE)
endfunction()

# dovrel_precompile_headers(target [QT header...])
# Gives a library a precompiled header of the standard headers our code includes most, nlohmann::json,
# and the Qt headers named: parsing Qt's headers was more than half of the time to compile one of
# our Qt sources. Each library builds its own (Qt's per-library definitions differ between them).
# Only third-party headers go in: a change to one of ours must not rebuild a whole library.
function(dovrel_precompile_headers target)
  cmake_parse_arguments(ARG "" "" "QT" ${ARGN})
  target_precompile_headers(${target} PRIVATE
    <algorithm> <array> <chrono> <cstdint> <filesystem> <functional> <map> <memory> <mutex>
    <optional> <set> <string> <string_view> <utility> <vector> <nlohmann/json.hpp> ${ARG_QT})
endfunction()

set(DOVREL_PCH_QT_CORE <QObject> <QString> <QStringList> <QVariant> <QVariantList> <QVariantMap>
    <QPointer> <QMetaObject> <QTimer>)
set(DOVREL_PCH_QT_GUI ${DOVREL_PCH_QT_CORE} <QColor> <QGuiApplication> <QImage> <QPainter>)
set(DOVREL_PCH_QT_QUICK ${DOVREL_PCH_QT_GUI} <QQmlEngine> <QQuickItem> <QtQml/qqmlregistration.h>)
set(DOVREL_PCH_QT_WIDGETS ${DOVREL_PCH_QT_QUICK} <QApplication> <QMenu> <QWidget>)

# dovrel_add_qml_module(target URI uri [DEPENDENCIES module...] SOURCES file... QML_FILES file...)
# A static library that is one QML module of ours: built under the import path's own layout
# (Pelm.Design in Pelm/Design), its plugin <target>plugin, its C++ types found by AUTOMOC. The
# components are compiled to byte code only: the C++ that qmlcachegen writes otherwise trips the
# warnings our own code is held to, and our bindings are too small to gain from it.
function(dovrel_add_qml_module target)
  cmake_parse_arguments(ARG "" "URI" "DEPENDENCIES;SOURCES;QML_FILES" ${ARGN})
  add_library(${target} STATIC)
  set_target_properties(${target} PROPERTIES AUTOMOC ON QT_QMLCACHEGEN_ARGUMENTS --only-bytecode)
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  string(REPLACE "." "/" module_path ${ARG_URI})
  qt_add_qml_module(${target}
    URI ${ARG_URI}
    VERSION 1.0
    RESOURCE_PREFIX /qt-project.org/imports
    OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/${module_path}
    PLUGIN_TARGET ${target}plugin
    DEPENDENCIES QtQuick QtQuick.Controls.Basic ${ARG_DEPENDENCIES}
    SOURCES ${ARG_SOURCES}
    QML_FILES ${ARG_QML_FILES})
endfunction()

# ICU and libcrypto for our libraries: shared libraries, except in a program marked with
# dovrel_link_static_runtime, which carries the static archives instead.
set(DOVREL_STATIC_RUNTIME_WANTED "$<BOOL:$<TARGET_PROPERTY:DOVREL_STATIC_RUNTIME>>")
find_library(DOVREL_ICU_I18N_ARCHIVE NAMES libicui18n.a)
find_library(DOVREL_ICU_UC_ARCHIVE NAMES libicuuc.a)
find_library(DOVREL_ICU_DATA_ARCHIVE NAMES libicudata.a)
find_library(DOVREL_CRYPTO_ARCHIVE NAMES libcrypto.a)

add_library(dovrel_icu INTERFACE)
target_link_libraries(dovrel_icu INTERFACE
  "$<$<NOT:${DOVREL_STATIC_RUNTIME_WANTED}>:ICU::i18n;ICU::uc>"
  "$<${DOVREL_STATIC_RUNTIME_WANTED}:${DOVREL_ICU_I18N_ARCHIVE};${DOVREL_ICU_UC_ARCHIVE};${DOVREL_ICU_DATA_ARCHIVE};${CMAKE_DL_LIBS};Threads::Threads>")
target_include_directories(dovrel_icu INTERFACE ${ICU_INCLUDE_DIRS})

add_library(dovrel_crypto INTERFACE)
target_link_libraries(dovrel_crypto INTERFACE
  "$<$<NOT:${DOVREL_STATIC_RUNTIME_WANTED}>:OpenSSL::Crypto>"
  "$<${DOVREL_STATIC_RUNTIME_WANTED}:${DOVREL_CRYPTO_ARCHIVE};${CMAKE_DL_LIBS};Threads::Threads>")
target_include_directories(dovrel_crypto INTERFACE ${OPENSSL_INCLUDE_DIR})

# dovrel_link_static_runtime(target)
# For a program started once per command, where start-up is most of the cost: ICU, libcrypto and
# the C++ runtime are linked in, so the dynamic loader has far less to map and relocate. It stays
# a position-independent executable (address-space randomisation of its own code), although a
# fixed-address build would start a few milliseconds sooner. Sanitized builds keep the shared
# libraries.
function(dovrel_link_static_runtime target)
  if(DOVREL_SANITIZE)
    return()
  endif()
  if(NOT DOVREL_ICU_I18N_ARCHIVE OR NOT DOVREL_ICU_UC_ARCHIVE OR NOT DOVREL_ICU_DATA_ARCHIVE
     OR NOT DOVREL_CRYPTO_ARCHIVE)
    message(FATAL_ERROR "Static ICU and libcrypto archives are missing (libicu-dev, libssl-dev)")
  endif()
  set_target_properties(${target} PROPERTIES DOVREL_STATIC_RUNTIME ON)
  target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc)
endfunction()

# dovrel_use_standins(target)
# For a test or benchmark that runs the `defaults` and `killall` stand-ins: they are built before
# it, and their paths reach its code as DOVREL_DEFAULTS_STANDIN_PATH and DOVREL_KILLALL_STANDIN_PATH
# (read by tests/support/ScopedStandins.h).
function(dovrel_use_standins target)
  if(NOT TARGET defaults-standin OR NOT TARGET killall-standin)
    message(FATAL_ERROR "${target} runs the stand-ins, but platform/defaults or platform/killall "
                        "is not part of this build")
  endif()
  add_dependencies(${target} defaults-standin killall-standin)
  target_compile_definitions(${target} PRIVATE
    DOVREL_DEFAULTS_STANDIN_PATH="$<TARGET_FILE:defaults-standin>"
    DOVREL_KILLALL_STANDIN_PATH="$<TARGET_FILE:killall-standin>")
endfunction()
