# The game's command line, run as a program.
add_test(NAME app_command_line
  COMMAND bash ${PROJECT_SOURCE_DIR}/tests/app/cli.sh $<TARGET_FILE:letterrain> $<TARGET_FILE:letterrain-save>
    ${CMAKE_CURRENT_BINARY_DIR}/app-cli)
set_tests_properties(app_command_line PROPERTIES LABELS tool TIMEOUT 300)

# The installed copy (cmake --install into a temporary root) runs with the
# source and build trees hidden.
add_test(NAME app_installed_copy
  COMMAND bash ${PROJECT_SOURCE_DIR}/tests/app/install.sh ${PROJECT_BINARY_DIR} ${PROJECT_SOURCE_DIR}
    "${CMAKE_BUILD_TYPE}" ${CMAKE_INSTALL_PREFIX} ${CMAKE_INSTALL_FULL_SYSCONFDIR})
set_tests_properties(app_installed_copy PROPERTIES LABELS tool TIMEOUT 300)
