# The game's command line, run as a program.
add_test(NAME app_command_line
  COMMAND bash ${PROJECT_SOURCE_DIR}/tests/app/cli.sh $<TARGET_FILE:letterrain> $<TARGET_FILE:letterrain-save>
    ${CMAKE_CURRENT_BINARY_DIR}/app-cli)
set_tests_properties(app_command_line PROPERTIES LABELS tool TIMEOUT 300)

# The installed copy (cmake --install into a temporary root) runs with the
# source and build trees hidden.
add_test(NAME app_installed_copy
  COMMAND bash ${PROJECT_SOURCE_DIR}/tests/app/install.sh ${PROJECT_BINARY_DIR} ${PROJECT_SOURCE_DIR}
    "${CMAKE_BUILD_TYPE}" ${CMAKE_INSTALL_PREFIX} ${CMAKE_INSTALL_FULL_SYSCONFDIR} ${LR_GAMES_DIR}
    ${PROJECT_VERSION} $<IF:$<BOOL:${LR_HELP2MAN}>,man,noman>)
set_tests_properties(app_installed_copy PROPERTIES LABELS tool TIMEOUT 300)

# The Debian package: a release build packaged, linted, installed into a
# folder of its own and purged (a whole release build: slow).
add_test(NAME app_debian_package
  COMMAND bash ${PROJECT_SOURCE_DIR}/tests/app/package.sh ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_BINARY_DIR}/package-test
    ${PROJECT_VERSION})
set_tests_properties(app_debian_package PROPERTIES LABELS "tool;slow" TIMEOUT 2400 RUN_SERIAL ON)
