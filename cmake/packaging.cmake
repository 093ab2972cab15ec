# make package: two Debian packages from the release build's install rules, left in build/ as
# pulp-parade_VERSION_ARCH.deb (component "game") and pulp-scores_VERSION_ARCH.deb ("server").
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pulp-parade)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Pulp Parade team")
set(CPACK_PACKAGE_CONTACT "Pulp Parade team <team@pulpparade.example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_SOURCE_DIR}/build)
set(CPACK_STRIP_FILES ON)
set(CPACK_COMPONENTS_ALL game server)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://pulpparade.example.org/")

set(CPACK_DEBIAN_GAME_PACKAGE_NAME pulp-parade)
set(CPACK_COMPONENT_GAME_DESCRIPTION "fruit-cutting game with knives, cocktails and a leaderboard
Knives fly up into a spinning wheel of fruits and bombs, one tap per knife. Cut
halves fill a mixer that serves cocktails paying coins; coins buy knives in a
shop. The level reached is posted to the game's score server.")
# The fonts the game draws its text and pictures with.
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-noto-color-emoji")

set(CPACK_DEBIAN_SERVER_PACKAGE_NAME pulp-scores)
set(CPACK_DEBIAN_SERVER_PACKAGE_SECTION net)
set(CPACK_COMPONENT_SERVER_DESCRIPTION "score server of the Pulp Parade game
Keeps the levels players reach and answers the game's leaderboard requests over
HTTP, with a leaderboard web page. Runs as a systemd service under its own
system user, storing its data in /var/lib/pulp-scores.")
set(CPACK_DEBIAN_SERVER_PACKAGE_DEPENDS "adduser")
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_EXTRA
    ${PP_PACKAGING_DIR}/server/conffiles ${PP_PACKAGING_DIR}/server/postinst
    ${PP_PACKAGING_DIR}/server/prerm ${PP_PACKAGING_DIR}/server/postrm)
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
