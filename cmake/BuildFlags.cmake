# LR_DPKG_BUILDFLAGS (on in the release preset, which makes the Debian
# package): compile and link with the flags dpkg-buildflags gives, as
# Debian's own packages are built, with every hardening feature on
# (hardening=+all: fortified libc calls, the stack protector, read-only
# relocations bound at start, position-independent programs). The
# optimisation level and debug information stay the build type's.
if(NOT LR_DPKG_BUILDFLAGS)
  return()
endif()
find_program(LR_DPKG_BUILDFLAGS_PROGRAM dpkg-buildflags)
if(NOT LR_DPKG_BUILDFLAGS_PROGRAM)
  message(FATAL_ERROR "LR_DPKG_BUILDFLAGS needs dpkg-buildflags (Debian package dpkg-dev)")
endif()
set(lr_flags_CPPFLAGS "")
foreach(kind CPPFLAGS CFLAGS CXXFLAGS LDFLAGS)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all ${LR_DPKG_BUILDFLAGS_PROGRAM} --get ${kind}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "dpkg-buildflags --get ${kind} failed")
  endif()
  separate_arguments(flags UNIX_COMMAND "${flags}")
  list(FILTER flags EXCLUDE REGEX "^-(O.*|g)$")
  set(lr_flags_${kind} ${flags})
endforeach()
foreach(flag ${lr_flags_CPPFLAGS})
  add_compile_options(${flag})
endforeach()
foreach(flag ${lr_flags_CFLAGS})
  add_compile_options($<$<COMPILE_LANGUAGE:C>:${flag}>)
endforeach()
foreach(flag ${lr_flags_CXXFLAGS})
  add_compile_options($<$<COMPILE_LANGUAGE:CXX>:${flag}>)
endforeach()
add_link_options(${lr_flags_LDFLAGS})
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
include(CheckPIESupported)
check_pie_supported()
message(STATUS "dpkg-buildflags: ${lr_flags_CPPFLAGS} ${lr_flags_CXXFLAGS} ${lr_flags_LDFLAGS}")
