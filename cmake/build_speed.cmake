# Build speed: unity units, precompiled headers, ccache when it is installed, a fast linker.
# Included by the top-level CMakeLists.txt before any target is defined.

option(QF_UNITY "Compile the client, the tests and the tools in unity units" ON)
set(QF_UNITY_FILES 8 CACHE STRING "The most source files of one folder that share a unity unit")

# ccache serves the compiles when it is installed and no launcher was chosen
# (-DCMAKE_CXX_COMPILER_LAUNCHER= turns it off). It needs these settings to cache the compiles
# that use a precompiled header.
if(NOT DEFINED CMAKE_CXX_COMPILER_LAUNCHER)
  find_program(QF_CCACHE ccache)
  if(QF_CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER ${QF_CCACHE})
    set(CMAKE_C_COMPILER_LAUNCHER ${QF_CCACHE})
  endif()
endif()
foreach(lang C CXX)
  if(CMAKE_${lang}_COMPILER_LAUNCHER MATCHES "ccache$")
    set(CMAKE_${lang}_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
      ${CMAKE_${lang}_COMPILER_LAUNCHER})
  endif()
endforeach()

# Links with lld when it is there (scripts/packages.sh installs it): several times faster than
# the default linker on the test executables.
include(CheckLinkerFlag)
check_linker_flag(CXX "-fuse-ld=lld" QF_HAVE_LLD)
if(QF_HAVE_LLD)
  add_link_options(-fuse-ld=lld)
endif()

# The unity_check tool (cmake/unity_check.cpp) reads a target's unit list before its units compile.
if(QF_UNITY)
  add_executable(qf_unity_check ${CMAKE_CURRENT_LIST_DIR}/unity_check.cpp)
  set_target_properties(qf_unity_check PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/unity UNITY_BUILD OFF)
endif()

# qf_unity(<target>...): compiles each target's C++ sources in unity units of up to QF_UNITY_FILES
# files of one folder, so that a change rebuilds one small unit. A file that cannot share a unit
# holds, anywhere in it, one line saying why:
#   // no-unity: <why>
# and is compiled on its own. Before the units compile, unity_check fails the build when two files
# of a unit define the same private name (static or anonymous-namespace functions, variables and
# types, constants, differing aliases, macros left defined).
function(qf_unity)
  if(NOT QF_UNITY)
    return()
  endif()
  foreach(target ${ARGN})
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    set(absolute)
    foreach(src ${sources})
      if(src MATCHES "\\.(cpp|cc|cxx)$")
        cmake_path(ABSOLUTE_PATH src BASE_DIRECTORY ${source_dir} NORMALIZE)
        list(APPEND absolute ${src})
      endif()
    endforeach()
    list(SORT absolute)
    list(LENGTH absolute n)
    if(n LESS 2)
      continue()
    endif()
    set(units "")
    set(grouped)
    set(unit 0)
    set(count 0)
    set(previous_dir "")
    foreach(src ${absolute})
      file(STRINGS ${src} own_unit REGEX "^// no-unity:" LIMIT_COUNT 1)
      if(own_unit)
        continue()
      endif()
      get_filename_component(dir ${src} DIRECTORY)
      if(NOT dir STREQUAL previous_dir OR count EQUAL QF_UNITY_FILES)
        math(EXPR unit "${unit} + 1")
        set(count 0)
        set(previous_dir ${dir})
      endif()
      math(EXPR count "${count} + 1")
      set_property(SOURCE ${src} TARGET_DIRECTORY ${target} PROPERTY UNITY_GROUP ${unit})
      string(APPEND units "${target}/${unit}\t${src}\n")
      list(APPEND grouped ${src})
    endforeach()
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
    # GCC takes the files of a unit for headers and warns of their anonymous-namespace fixtures.
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
    set(list_file ${CMAKE_BINARY_DIR}/unity/${target}.units)
    set(stamp ${CMAKE_BINARY_DIR}/unity/${target}.checked)
    file(CONFIGURE OUTPUT ${list_file} CONTENT "${units}")
    add_custom_command(OUTPUT ${stamp}
      COMMAND qf_unity_check ${list_file} ${stamp}
      DEPENDS qf_unity_check ${list_file} ${grouped}
      COMMENT "Checking the unity units of ${target}" VERBATIM)
    add_custom_target(${target}_unity_check DEPENDS ${stamp})
    add_dependencies(${target} ${target}_unity_check)
  endforeach()
endfunction()
