# Shared build settings for every target of the project.

function(dovrel_add_subdirectory_if_present dir)
  if(EXISTS ${CMAKE_SOURCE_DIR}/${dir}/CMakeLists.txt)
    add_subdirectory(${dir})
  endif()
endfunction()

add_library(dovrel_warnings INTERFACE)
target_compile_options(dovrel_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Werror -Wshadow -Wnon-virtual-dtor -Wold-style-cast
  -Wcast-align -Wunused -Woverloaded-virtual -Wdouble-promotion -Wformat=2
  -Wimplicit-fallthrough
  # Catalog rows are designated initialisers that leave absent optionals out on purpose.
  -Wno-missing-field-initializers)
if(DOVREL_SANITIZE)
  target_compile_options(dovrel_warnings INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                   -fno-sanitize-recover=undefined)
  target_link_options(dovrel_warnings INTERFACE -fsanitize=address,undefined)
endif()

# dovrel_add_test(NAME SOURCES a.cpp b.cpp LIBS lib1 lib2)
# Builds one GoogleTest binary and registers its cases with CTest.
function(dovrel_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} dovrel_warnings GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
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
# the C++ runtime are linked in, and the program is not position-independent, so the dynamic
# loader has almost nothing to map or relocate. Sanitized builds keep the shared libraries.
function(dovrel_link_static_runtime target)
  if(DOVREL_SANITIZE)
    return()
  endif()
  if(NOT DOVREL_ICU_I18N_ARCHIVE OR NOT DOVREL_ICU_UC_ARCHIVE OR NOT DOVREL_ICU_DATA_ARCHIVE
     OR NOT DOVREL_CRYPTO_ARCHIVE)
    message(FATAL_ERROR "Static ICU and libcrypto archives are missing (libicu-dev, libssl-dev)")
  endif()
  set_target_properties(${target} PROPERTIES DOVREL_STATIC_RUNTIME ON POSITION_INDEPENDENT_CODE OFF)
  target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc -no-pie)
endfunction()
