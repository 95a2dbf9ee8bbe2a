# The content tool's tests link its library (the folder's test program is
# made by tests/CMakeLists.txt); the level tests also play levels with the
# game's core.
if(TARGET test_tools)
  target_link_libraries(test_tools PRIVATE lr_content_tool lr_content_verify)
endif()

# The committed levels are proven in the test command: every level of both
# editions played with the game's core (about 20 s; not in the sanitizer
# pass, where it takes many minutes).
if(TARGET letterrain-content)
  add_test(NAME content_levels_verify COMMAND letterrain-content verify --root ${PROJECT_SOURCE_DIR})
  set_tests_properties(content_levels_verify PROPERTIES LABELS "content;slow" TIMEOUT 900)
endif()
