# Probes: translation units that must fail to compile, each with the message
# the refusal gives. They are compiled with the flags and include roots their
# layer gets.
add_test(NAME engine_probe_await_lvalue
  COMMAND ${CMAKE_CXX_COMPILER} -std=c++20 -fsyntax-only -I${PROJECT_SOURCE_DIR}
    ${CMAKE_CURRENT_SOURCE_DIR}/engine/probes/await_lvalue.cpp)
set_tests_properties(engine_probe_await_lvalue PROPERTIES LABELS unit
  PASS_REGULAR_EXPRESSION "a sequence has one awaiter")

# The engine's include root keeps the game out of its reach: the probe that
# includes a game header fails for that reason, and its control (engine and
# common headers only) compiles with the same flags.
file(GENERATE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/engine-includes.rsp
  CONTENT "-I$<JOIN:$<TARGET_PROPERTY:lr_engine,INCLUDE_DIRECTORIES>,\n-I>\n")
add_test(NAME engine_probe_layer
  COMMAND ${CMAKE_CXX_COMPILER} -std=c++20 -fsyntax-only @${CMAKE_CURRENT_BINARY_DIR}/engine-includes.rsp
    ${CMAKE_CURRENT_SOURCE_DIR}/engine/probes/layer_engine.cpp)
set_tests_properties(engine_probe_layer PROPERTIES LABELS unit
  PASS_REGULAR_EXPRESSION "core/OyunYK.h: No such file or directory")
add_test(NAME engine_probe_layer_control
  COMMAND ${CMAKE_CXX_COMPILER} -std=c++20 -fsyntax-only @${CMAKE_CURRENT_BINARY_DIR}/engine-includes.rsp
    ${CMAKE_CURRENT_SOURCE_DIR}/engine/probes/layer_engine_ok.cpp)
set_tests_properties(engine_probe_layer_control PROPERTIES LABELS unit)

# The window backend knows no game: with its include root the game's look
# (look/Look.h) is out of reach, while its own headers compile.
if(TARGET lr_sdl)
  file(GENERATE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/sdl-includes.rsp
    CONTENT "-I$<JOIN:$<TARGET_PROPERTY:lr_sdl,INCLUDE_DIRECTORIES>,\n-I>\n")
  add_test(NAME engine_probe_layer_sdl
    COMMAND ${CMAKE_CXX_COMPILER} -std=c++20 -fsyntax-only @${CMAKE_CURRENT_BINARY_DIR}/sdl-includes.rsp
      ${CMAKE_CURRENT_SOURCE_DIR}/engine/probes/layer_sdl.cpp)
  set_tests_properties(engine_probe_layer_sdl PROPERTIES LABELS unit
    PASS_REGULAR_EXPRESSION "look/Look.h: No such file or directory")
  add_test(NAME engine_probe_layer_sdl_control
    COMMAND ${CMAKE_CXX_COMPILER} -std=c++20 -fsyntax-only @${CMAKE_CURRENT_BINARY_DIR}/sdl-includes.rsp
      ${CMAKE_CURRENT_SOURCE_DIR}/engine/probes/layer_sdl_ok.cpp)
  set_tests_properties(engine_probe_layer_sdl_control PROPERTIES LABELS unit)
endif()

# The library targets depend one way only.
add_test(NAME build_graph_acyclic COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/engine/graph_acyclic.sh ${PROJECT_SOURCE_DIR})
set_tests_properties(build_graph_acyclic PROPERTIES LABELS tool TIMEOUT 300)
