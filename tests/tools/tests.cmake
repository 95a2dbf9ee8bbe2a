# The content tool's tests link its library (the folder's test program is
# made by tests/CMakeLists.txt).
if(TARGET test_tools)
  target_link_libraries(test_tools PRIVATE lr_content_tool)
endif()
