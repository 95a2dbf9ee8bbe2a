# Installing and packaging: the programs in bin/, the game's data in
# share/letterrain/ (found by the game relative to its binary), the desktop
# entry, the icons drawn at build time, AppStream metadata, and the server's
# systemd unit with its options in etc/letterrain/server.conf. CPack makes
# the Debian package letterrain_<version>_amd64.deb.
include(GNUInstallDirs)
set(LR_SHARE ${CMAKE_INSTALL_DATADIR}/letterrain)

foreach(program letterrain letterrain-save letterrain-content letterrain-server letterrain-admin)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

install(DIRECTORY ${PROJECT_SOURCE_DIR}/content/ DESTINATION ${LR_SHARE}/content
  FILES_MATCHING PATTERN "*.json" PATTERN "*.txt")
install(FILES ${PROJECT_SOURCE_DIR}/scene/scene.json DESTINATION ${LR_SHARE}/scene)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/app/ayarlar/ DESTINATION ${LR_SHARE}/settings FILES_MATCHING PATTERN "*.conf")
install(FILES ${PROJECT_SOURCE_DIR}/packaging/fonts.txt DESTINATION ${LR_SHARE})
if(TARGET lr_sounds)
  install(DIRECTORY ${PROJECT_BINARY_DIR}/sounds/ DESTINATION ${LR_SHARE}/sounds FILES_MATCHING PATTERN "*.wav")
endif()

install(FILES ${PROJECT_SOURCE_DIR}/packaging/letterrain.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${PROJECT_SOURCE_DIR}/packaging/letterrain.metainfo.xml
  ${PROJECT_BINARY_DIR}/packaging/letterrain.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/packaging/letterrain.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
if(TARGET lr_icons)
  install(DIRECTORY ${PROJECT_BINARY_DIR}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor
    FILES_MATCHING PATTERN "letterrain.png")
endif()

if(TARGET letterrain-server)
  # The configuration sits under the install root: /etc for /usr, PREFIX/etc otherwise.
  set(LR_SERVER_CONF ${CMAKE_INSTALL_FULL_SYSCONFDIR}/letterrain/server.conf)
  set(LR_SERVER_BIN ${CMAKE_INSTALL_FULL_BINDIR}/letterrain-server)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/letterrain-server.service.in
    ${PROJECT_BINARY_DIR}/packaging/letterrain-server.service @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/packaging/letterrain-server.service DESTINATION lib/systemd/system)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/server.conf DESTINATION ${CMAKE_INSTALL_FULL_SYSCONFDIR}/letterrain)
  # dpkg keeps an edited configuration file on upgrades.
  file(WRITE ${PROJECT_BINARY_DIR}/packaging/conffiles "${LR_SERVER_CONF}\n")
endif()

# The Debian package. Its dependencies are Debian packages (found by
# dpkg-shlibdeps from the programs' libraries, plus the fonts).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME letterrain)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Letter Rain developers <letterrain@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "word-search puzzle game (Letter Rain / Harf Yağmuru)")
set(CPACK_PACKAGE_DESCRIPTION "Trace the words hidden in a box of letters; English and Turkish editions.\nAlso the game's server (letterrain-server, with a systemd unit that is\ninstalled disabled), its operator tool and the save and content tools.")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-core, xdg-utils, libnotify-bin")
if(TARGET letterrain-server)
  set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${PROJECT_BINARY_DIR}/packaging/conffiles)
endif()
include(CPack)

# The build tree holds the same layout (share/letterrain beside the
# programs' folders) as links into the source tree, so programs run from the
# build tree find their data the way an installed copy does.
set(lr_tree ${PROJECT_BINARY_DIR}/share/letterrain)
file(MAKE_DIRECTORY ${lr_tree})
foreach(link content=content scene=scene settings=app/ayarlar fonts.txt=packaging/fonts.txt)
  string(REPLACE "=" ";" parts ${link})
  list(GET parts 0 name)
  list(GET parts 1 target)
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${target} ${lr_tree}/${name} SYMBOLIC)
endforeach()
file(CREATE_LINK ${PROJECT_BINARY_DIR}/sounds ${lr_tree}/sounds SYMBOLIC)
