# The game's command line, run as a program.
add_test(NAME app_command_line
  COMMAND bash ${PROJECT_SOURCE_DIR}/tests/app/cli.sh $<TARGET_FILE:letterrain> $<TARGET_FILE:letterrain-save>
    ${CMAKE_CURRENT_BINARY_DIR}/app-cli)
set_tests_properties(app_command_line PROPERTIES LABELS tool TIMEOUT 300)
