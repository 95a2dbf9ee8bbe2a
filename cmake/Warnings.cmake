# GCC 12 at -O3 (the Release build) reports overlapping copies inside inlined
# std::string assignments that cannot happen (a known -Wrestrict false
# positive of GCC 12). It is silenced only in the files where it arises, only
# for GCC 12 and only in Release; every other warning stays on everywhere.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  set(lr_no_restrict $<$<CONFIG:Release>:-Wno-restrict>)
  set(lr_game_files core/BolumAkisi.cpp core/IcerikYukle.cpp core/KelimeKontrol.cpp core/KonuYazisi.cpp
      core/KutuKayit.cpp progress/Jeton.cpp progress/VeriOkuYaz.cpp)
  list(TRANSFORM lr_game_files PREPEND ${PROJECT_SOURCE_DIR}/)
  set_property(SOURCE ${lr_game_files} TARGET_DIRECTORY lr_game APPEND PROPERTY COMPILE_OPTIONS ${lr_no_restrict})
  if(TARGET lr_content_tool)
    set(lr_tool_files src/Bolumler.cpp src/Sozlukler.cpp dogrula/Dogrula.cpp)
    list(TRANSFORM lr_tool_files PREPEND ${PROJECT_SOURCE_DIR}/tools/letterrain-content/)
    set_property(SOURCE ${lr_tool_files} TARGET_DIRECTORY lr_content_tool
      APPEND PROPERTY COMPILE_OPTIONS ${lr_no_restrict})
  endif()
  if(TARGET lr_server)
    set_property(SOURCE ${PROJECT_SOURCE_DIR}/server/Mailer.cpp ${PROJECT_SOURCE_DIR}/server/PgStore.cpp
      TARGET_DIRECTORY lr_server APPEND PROPERTY COMPILE_OPTIONS ${lr_no_restrict})
  endif()
endif()
