# Probes: translation units that must fail to compile, each with the message
# the refusal gives. They are compiled with the flags and include roots their
# layer gets.
add_test(NAME engine_probe_await_lvalue
  COMMAND ${CMAKE_CXX_COMPILER} -std=c++20 -fsyntax-only -I${PROJECT_SOURCE_DIR}
    ${CMAKE_CURRENT_SOURCE_DIR}/engine/probes/await_lvalue.cpp)
set_tests_properties(engine_probe_await_lvalue PROPERTIES LABELS unit
  PASS_REGULAR_EXPRESSION "a sequence has one awaiter")

# Layers enforced by include roots: each probe includes a header its layer
# must not reach and fails for that reason, and its control (the layer's own
# headers, same flags) compiles. The engine keeps the game out of its reach;
# the window backend knows no game (the game's look is out of its reach); only
# the composition root (app) reaches a backend: with the include root of the
# game, of the engine or of another backend, a backend's header is missing.
#   probe  target  the refused header
set(lr_layer_probes
  "engine lr_engine core/OyunYK.h"
  "sdl lr_sdl look/Look.h"
  "game_backend lr_game backends/sdl/Renderer.h"
  "engine_backend lr_engine backends/headless/Headless.h"
  "headless_backend lr_headless backends/sdl/Renderer.h")
foreach(row ${lr_layer_probes})
  string(REPLACE " " ";" row ${row})
  list(GET row 0 probe)
  list(GET row 1 target)
  list(GET row 2 header)
  file(GENERATE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${probe}-includes.rsp
    CONTENT "-I$<JOIN:$<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>,\n-I>\n")
  add_test(NAME engine_probe_layer_${probe}
    COMMAND ${CMAKE_CXX_COMPILER} -std=c++20 -fsyntax-only @${CMAKE_CURRENT_BINARY_DIR}/${probe}-includes.rsp
      ${CMAKE_CURRENT_SOURCE_DIR}/engine/probes/layer_${probe}.cpp)
  set_tests_properties(engine_probe_layer_${probe} PROPERTIES LABELS unit
    PASS_REGULAR_EXPRESSION "${header}: No such file or directory")
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/engine/probes/layer_${probe}_ok.cpp)
    add_test(NAME engine_probe_layer_${probe}_control
      COMMAND ${CMAKE_CXX_COMPILER} -std=c++20 -fsyntax-only @${CMAKE_CURRENT_BINARY_DIR}/${probe}-includes.rsp
        ${CMAKE_CURRENT_SOURCE_DIR}/engine/probes/layer_${probe}_ok.cpp)
    set_tests_properties(engine_probe_layer_${probe}_control PROPERTIES LABELS unit)
  endif()
endforeach()

# The library targets depend one way only.
add_test(NAME build_graph_acyclic COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/engine/graph_acyclic.sh ${PROJECT_SOURCE_DIR})
set_tests_properties(build_graph_acyclic PROPERTIES LABELS tool TIMEOUT 300)

# The parts cut from the game manager (the envelope, the garden, the content
# verifier's puzzle) include nothing of the folders above them.
add_test(NAME engine_cut_includes COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/engine/cut_includes.sh ${PROJECT_SOURCE_DIR})
set_tests_properties(engine_cut_includes PROPERTIES LABELS unit)
