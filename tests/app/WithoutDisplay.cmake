# The program where no window can be shown: it says so in one line on standard error and exits 1
# before anything starts, whether no display is named at all, SDL is pointed at a driver that
# draws nowhere, or the named display is not there and SDL falls back to its offscreen driver.
# Headless it runs as before.
#   cmake -DAPP=<program> -P WithoutDisplay.cmake

set(_line "marrowick: no display to open a window on; use --headless to run without one")

# A display number no X server answers on.
set(_absent 900)
while(EXISTS "/tmp/.X11-unix/X${_absent}" OR EXISTS "/tmp/.X${_absent}-lock")
  math(EXPR _absent "${_absent} + 1")
endwhile()

set(_failures 0)
# run(<what> <expected exit> <expected standard error: ONLY_LINE, HAS_LINE or NO_LINE>
#     [NAME=VALUE]... -- <arguments>)
function(run what expected_rc expected_err)
  set(_env "")
  set(_args "")
  set(_in_args FALSE)
  foreach(item IN LISTS ARGN)
    if(item STREQUAL "--")
      set(_in_args TRUE)
    elseif(_in_args)
      list(APPEND _args "${item}")
    else()
      list(APPEND _env "${item}")
    endif()
  endforeach()
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=SDL_VIDEODRIVER ${_env}
            "${APP}" ${_args}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 30)
  string(FIND "${err}" "${_line}" at)
  string(REPLACE "${_line}" "" without "${err}")
  string(FIND "${without}" "${_line}" again)
  set(ok TRUE)
  if(NOT rc STREQUAL "${expected_rc}")
    set(ok FALSE)
  elseif(expected_err STREQUAL "ONLY_LINE" AND NOT err STREQUAL "${_line}\n")
    set(ok FALSE)
  elseif(expected_err STREQUAL "HAS_LINE" AND (at EQUAL -1 OR NOT again EQUAL -1))
    set(ok FALSE)
  elseif(expected_err STREQUAL "NO_LINE" AND NOT at EQUAL -1)
    set(ok FALSE)
  endif()
  if(ok)
    message(STATUS "ok: ${what}")
  else()
    message(STATUS "FAILED: ${what}: exit ${rc} (expected ${expected_rc}), standard error:\n${err}")
    math(EXPR n "${_failures} + 1")
    set(_failures ${n} PARENT_SCOPE)
  endif()
endfunction()

run("no display named" 1 ONLY_LINE -- --frames 5)
run("SDL told to use its offscreen driver" 1 HAS_LINE SDL_VIDEODRIVER=offscreen -- --frames 5)
run("SDL told to use its dummy driver" 1 HAS_LINE SDL_VIDEODRIVER=dummy -- --frames 5)
run("a display that is not there" 1 HAS_LINE DISPLAY=:${_absent} -- --frames 5)
run("headless with no display" 0 NO_LINE -- --headless --frames 5)

if(_failures GREATER 0)
  message(FATAL_ERROR "${_failures} case(s) failed")
endif()
