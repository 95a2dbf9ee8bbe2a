# Save file tests that run programs: conformance with .NET's BinaryFormatter
# (Mono's mcs and mono, compiled and run at test time) and the save tool's
# command line.
set(_lr_progress_tests ${PROJECT_SOURCE_DIR}/tests/progress)
foreach(check peer_reads_ours ours_reads_peer fresh_bytes)
  add_test(NAME progress_peer_${check}
    COMMAND bash ${_lr_progress_tests}/mono/run_peer.sh $<TARGET_FILE:letterrain-save> ${check}
      ${CMAKE_CURRENT_BINARY_DIR}/progress-peer-${check})
  set_tests_properties(progress_peer_${check} PROPERTIES LABELS peer SKIP_RETURN_CODE 77 TIMEOUT 300)
endforeach()
add_test(NAME progress_save_tool
  COMMAND bash ${_lr_progress_tests}/save_tool.sh $<TARGET_FILE:letterrain-save>
    ${_lr_progress_tests}/mono/mixed.json ${CMAKE_CURRENT_BINARY_DIR}/progress-save-tool)
set_tests_properties(progress_save_tool PROPERTIES LABELS tool TIMEOUT 120)
