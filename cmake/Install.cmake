# Installing and packaging: the programs in games/ (/usr/games: the game,
# its server, the server's operator tool, the save and content tools, as
# Debian keeps a game's programs), the game's data in share/letterrain/ (found by the game
# relative to its binary), the desktop entry, the icons drawn at build time,
# AppStream metadata, the man pages (made from the programs' --help by
# help2man), the copyright file and changelog in share/doc/letterrain/, and
# the server's systemd unit with its options in etc/letterrain/server.conf.
# CPack makes the Debian package letterrain_<version>_amd64.deb.
include(GNUInstallDirs)
set(LR_SHARE ${CMAKE_INSTALL_DATADIR}/letterrain)
set(LR_GAMES_DIR games CACHE STRING "Folder under the install prefix for the programs (Debian: games, so /usr/games)")
set(LR_DOC ${CMAKE_INSTALL_DATAROOTDIR}/doc/letterrain)
# Folders made by the install are rwxr-xr-x whatever the umask.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
  GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The package's maintainer, for the control file and the changelog. The
# default follows dch: DEBFULLNAME and DEBEMAIL (or EMAIL), else the git
# author of the source tree.
if(NOT LR_MAINTAINER)
  set(lr_name "$ENV{DEBFULLNAME}")
  set(lr_mail "$ENV{DEBEMAIL}")
  if(NOT lr_mail)
    set(lr_mail "$ENV{EMAIL}")
  endif()
  if(lr_mail MATCHES "^(.+) <(.+)>$")
    set(lr_name "${CMAKE_MATCH_1}")
    set(lr_mail "${CMAKE_MATCH_2}")
  endif()
  find_program(LR_GIT git)
  foreach(part name mail)
    if(NOT lr_${part} AND LR_GIT)
      set(key user.email)
      if(part STREQUAL name)
        set(key user.name)
      endif()
      execute_process(COMMAND ${LR_GIT} -C ${PROJECT_SOURCE_DIR} config ${key}
        OUTPUT_VARIABLE lr_${part} OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    endif()
  endforeach()
  if(NOT lr_name)
    set(lr_name "Letter Rain developers")
  endif()
  if(NOT lr_mail)
    message(STATUS "No maintainer address (DEBEMAIL, EMAIL or git's user.email): set LR_MAINTAINER for a package")
    set(lr_mail "maintainers@letterrain.invalid")
  endif()
  set(LR_MAINTAINER "${lr_name} <${lr_mail}>" CACHE STRING
    "The Debian package's maintainer, \"Name <address>\" (default: DEBFULLNAME/DEBEMAIL, EMAIL, git's user)")
endif()
if(NOT LR_MAINTAINER MATCHES "^[^<>@]+ <[^<>@ ]+@[^<>@ ]+\\.[^<>@ ]+>$")
  message(FATAL_ERROR "LR_MAINTAINER must read \"Name <user@domain>\", not \"${LR_MAINTAINER}\"")
endif()

# The package's version: the project's, and the Debian revision of the
# changelog's latest entry, which must be for this version.
file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/debian/changelog lr_changelog_top LIMIT_COUNT 1)
if(NOT lr_changelog_top MATCHES "^letterrain \\(([^)-]+)-([^)]+)\\) ")
  message(FATAL_ERROR "packaging/debian/changelog: the first line names no version: ${lr_changelog_top}")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "packaging/debian/changelog's latest entry is for ${CMAKE_MATCH_1}, the project is "
    "${PROJECT_VERSION}: add an entry for ${PROJECT_VERSION}-1")
endif()
set(LR_DEB_REVISION ${CMAKE_MATCH_2})

set(lr_installed "")
foreach(program letterrain letterrain-save letterrain-content letterrain-server letterrain-admin)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${LR_GAMES_DIR})
    list(APPEND lr_installed ${LR_GAMES_DIR}/${program})
  endif()
endforeach()
# A stripped install (cmake --install --strip, and cpack) also drops the
# compilers' .comment and .note sections, as Debian's dh_strip does.
if(CMAKE_OBJCOPY)
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      foreach(p ${lr_installed})
        set(f \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${p}\")
        if(EXISTS \"\${f}\")
          execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment --remove-section=.note \"\${f}\"
            RESULT_VARIABLE rc)
          if(NOT rc EQUAL 0)
            message(FATAL_ERROR \"objcopy could not strip \${f}\")
          endif()
        endif()
      endforeach()
    endif()")
endif()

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

# The copyright file (every data source and its licence) and the changelog.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/debian/copyright DESTINATION ${LR_DOC})
configure_file(${PROJECT_SOURCE_DIR}/packaging/debian/changelog ${PROJECT_BINARY_DIR}/packaging/changelog.Debian @ONLY)
set(lr_doc_files ${PROJECT_BINARY_DIR}/packaging/changelog.Debian.gz)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/packaging/changelog.Debian.gz
  COMMAND gzip -9nf -k ${PROJECT_BINARY_DIR}/packaging/changelog.Debian
  DEPENDS ${PROJECT_BINARY_DIR}/packaging/changelog.Debian VERBATIM)

# Man pages from each program's --help and --version (help2man), in section
# 6 with the games' programs, compressed as Debian ships them.
find_program(LR_HELP2MAN help2man)
set(lr_man_letterrain "6;word-search puzzle game with English and Turkish editions")
set(lr_man_letterrain-server "6;online services of Letter Rain: accounts, statistics, leaderboards, messages")
set(lr_man_letterrain-admin "6;operator tool for the storage and message pages of letterrain-server")
set(lr_man_letterrain-save "6;print and write the save files of Letter Rain")
set(lr_man_letterrain-content "6;build and check the content files of Letter Rain")
if(LR_HELP2MAN)
  foreach(program letterrain letterrain-save letterrain-content letterrain-server letterrain-admin)
    if(NOT TARGET ${program})
      continue()
    endif()
    list(GET lr_man_${program} 0 section)
    list(GET lr_man_${program} 1 whatis)
    set(page ${PROJECT_BINARY_DIR}/man/${program}.${section})
    add_custom_command(OUTPUT ${page}.gz
      COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
      COMMAND ${LR_HELP2MAN} --no-info --no-discard-stderr --section=${section} --name=${whatis}
        "--source=Letter Rain" "--manual=Letter Rain" --output=${page} $<TARGET_FILE:${program}>
      COMMAND gzip -9nf ${page}
      DEPENDS ${program} VERBATIM)
    list(APPEND lr_doc_files ${page}.gz)
    install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
  endforeach()
else()
  message(STATUS "help2man is missing: no man pages (Debian package help2man)")
endif()
add_custom_target(lr_docs ALL DEPENDS ${lr_doc_files})
install(FILES ${PROJECT_BINARY_DIR}/packaging/changelog.Debian.gz DESTINATION ${LR_DOC})

if(TARGET letterrain-server)
  # The configuration sits under the install root: /etc for /usr, PREFIX/etc otherwise.
  set(LR_SERVER_CONF ${CMAKE_INSTALL_FULL_SYSCONFDIR}/letterrain/server.conf)
  cmake_path(ABSOLUTE_PATH LR_GAMES_DIR BASE_DIRECTORY ${CMAKE_INSTALL_PREFIX} OUTPUT_VARIABLE lr_games_full)
  set(LR_SERVER_BIN ${lr_games_full}/letterrain-server)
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
set(CPACK_DEBIAN_PACKAGE_RELEASE ${LR_DEB_REVISION})
set(CPACK_PACKAGE_CONTACT "${LR_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${LR_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "word-search puzzle game (Letter Rain / Harf Yağmuru)")
set(CPACK_PACKAGE_DESCRIPTION "Trace the words hidden in a box of letters before the boxes pile up:
a found word bursts and the boxes above fall into its place. Each level
has a topic and a set of words to find, in English (Letter Rain) or in
Turkish (Harf Yağmuru); around the puzzle are coins and hints, ranks, a
daily envelope with a fun fact and a flower garden.

Also the game's online service (letterrain-server, with a systemd unit
that is installed disabled), its operator tool and the save-file and
content tools.")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-core, xdg-utils, libnotify-bin")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The maintainer scripts: the server's unit stopped on removal and its links
# removed on purge (debhelper's systemd snippets).
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/packaging/debian/postinst
  ${PROJECT_SOURCE_DIR}/packaging/debian/prerm ${PROJECT_SOURCE_DIR}/packaging/debian/postrm)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/debian/lintian-overrides
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME letterrain)
if(TARGET letterrain-server)
  list(APPEND CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${PROJECT_BINARY_DIR}/packaging/conffiles)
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
