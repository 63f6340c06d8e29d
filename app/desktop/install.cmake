# `cmake --install <build> --prefix P`: the program in P/bin (P/games in the package), its assets in
# P/share/zwoop (found from the program's own folder as ../share/zwoop), the
# desktop entry, icons, metainfo and man page where a desktop looks for them.
# The fonts are not installed: the program takes them from the system's packages.
include(GNUInstallDirs)
set(ZWOOP_DESKTOP ${CMAKE_CURRENT_LIST_DIR})

# Debian keeps games in /usr/games (scripts/package sets "games").
set(ZWOOP_INSTALL_BINDIR ${CMAKE_INSTALL_BINDIR} CACHE STRING "Where the program is installed, under the prefix")
install(TARGETS zwoop RUNTIME DESTINATION ${ZWOOP_INSTALL_BINDIR})
install(DIRECTORY ${ZWOOP_ROOT}/res/ DESTINATION ${CMAKE_INSTALL_DATADIR}/zwoop/res)
install(FILES ${ZWOOP_DESKTOP}/icons/128.png DESTINATION ${CMAKE_INSTALL_DATADIR}/zwoop/icons)
install(FILES ${ZWOOP_DESKTOP}/zwoop.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${ZWOOP_DESKTOP}/org.zwoop.Zwoop.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 24 32 48 64 128 256 512)
  install(FILES ${ZWOOP_DESKTOP}/icons/${size}.png RENAME zwoop.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${ZWOOP_ROOT}/art/icon/icon.svg RENAME zwoop.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The man page, made from the program's --help by help2man (when it is installed).
find_program(ZWOOP_HELP2MAN help2man)
if(ZWOOP_HELP2MAN)
  set(ZWOOP_MAN ${CMAKE_CURRENT_BINARY_DIR}/zwoop.6)
  add_custom_command(OUTPUT ${ZWOOP_MAN}.gz
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
            ${ZWOOP_HELP2MAN} --section=6 --no-info --name "a training game: thirty days, one launch into the sky"
            --include ${ZWOOP_DESKTOP}/zwoop.6.h2m --output ${ZWOOP_MAN} $<TARGET_FILE:zwoop>
    COMMAND gzip -9nf ${ZWOOP_MAN}
    DEPENDS zwoop ${ZWOOP_DESKTOP}/zwoop.6.h2m
    COMMENT "The man page zwoop.6 from --help" VERBATIM)
  add_custom_target(zwoop_man ALL DEPENDS ${ZWOOP_MAN}.gz)
  install(FILES ${ZWOOP_MAN}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endif()

# The Debian package (scripts/package): zwoop_<version>_amd64.deb.
set(ZWOOP_DOC ${CMAKE_CURRENT_BINARY_DIR}/doc)
file(MAKE_DIRECTORY ${ZWOOP_DOC})
configure_file(${ZWOOP_DESKTOP}/copyright ${ZWOOP_DOC}/copyright COPYONLY)
configure_file(${ZWOOP_DESKTOP}/changelog.in ${ZWOOP_DOC}/changelog @ONLY)
add_custom_command(OUTPUT ${ZWOOP_DOC}/changelog.gz
  COMMAND gzip -9nkf ${ZWOOP_DOC}/changelog
  DEPENDS ${ZWOOP_DESKTOP}/changelog.in VERBATIM)
add_custom_target(zwoop_changelog ALL DEPENDS ${ZWOOP_DOC}/changelog.gz)
install(FILES ${ZWOOP_DOC}/copyright ${ZWOOP_DOC}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zwoop)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Zwoop maintainers <maintainers@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "training game: thirty days, one catapult launch into the sky")
set(CPACK_PACKAGE_DESCRIPTION "A young woman enters the Zwoop Championship, thirty days away.
Each day the player chooses what she does: a training, a night's sleep or a
whim that leads to the shop, a secret gym or the parlour. On the last day she
is catapulted into the sky, and the height reached is the score. Texts in
English and Japanese.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The libraries come from dpkg-shlibdeps; the fonts are read at run time.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-mplus, fonts-noto-cjk")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")  # opens the game's web pages in the browser
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
