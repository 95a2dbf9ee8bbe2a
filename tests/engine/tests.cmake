# Probes: translation units that must fail to compile, each with the message
# the refusal gives. They are compiled with the flags and include roots their
# layer gets.
add_test(NAME engine_probe_await_lvalue
  COMMAND ${CMAKE_CXX_COMPILER} -std=c++20 -fsyntax-only -I${PROJECT_SOURCE_DIR}
    ${CMAKE_CURRENT_SOURCE_DIR}/engine/probes/await_lvalue.cpp)
set_tests_properties(engine_probe_await_lvalue PROPERTIES LABELS unit
  PASS_REGULAR_EXPRESSION "a sequence has one awaiter")
