# Installing (and packaging) takes what the release build made of the programs, their art and
# documents; it does not build the rest of the tree (tests, benchmarks) first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

# make install: the game with its content, art, desktop entry, icons and metainfo (component
# "game"), the score server with its pictures, unit, settings and logrotate snippet (component
# "server"). Both programs find their data from their own place (bin/../share/NAME).
set(PP_APP_ID com.brackenfold.wrenbarrow)
set(PP_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)
set(pp_game_share ${CMAKE_INSTALL_DATADIR}/pulp-parade)
set(pp_server_share ${CMAKE_INSTALL_DATADIR}/pulp-scores)

# A game's program lives in games/ (/usr/games), its data in share/pulp-parade.
install(TARGETS pulp-parade RUNTIME DESTINATION games COMPONENT game)
# Its sound, network and drawing modules, loaded when first needed, where it looks for them from its own
# place (games/../lib/games/pulp-parade, where a game keeps its private libraries).
install(TARGETS pp_audio_mixer pp_net_curl pp_render_sdl_module LIBRARY DESTINATION lib/games/pulp-parade COMPONENT game
        PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
# The art recipes are build input, not content the game reads.
install(DIRECTORY ${PP_ASSETS_DIR}/ DESTINATION ${pp_game_share}/assets COMPONENT game
        PATTERN art EXCLUDE)
install(DIRECTORY ${PP_BIN_DIR}/art/ DESTINATION ${pp_game_share}/art COMPONENT game
        PATTERN "app_icon_*" EXCLUDE)
install(FILES ${PP_PACKAGING_DIR}/game/${PP_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT game)
install(FILES ${PP_PACKAGING_DIR}/game/${PP_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT game)
foreach(size 48 128 256 512)
  install(FILES ${PP_BIN_DIR}/art/sprites/app_icon_${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME pulp-parade.png COMPONENT game)
endforeach()
# The window's own icon, read by the game from its art folder.
install(FILES ${PP_BIN_DIR}/art/sprites/app_icon_128.png DESTINATION ${pp_game_share}/art/sprites
        COMPONENT game)

install(TARGETS pulp-scores RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT server)
install(DIRECTORY ${PP_BIN_DIR}/art/sprites/ DESTINATION ${pp_server_share}/art/sprites
        COMPONENT server FILES_MATCHING
        PATTERN "avatar_*.png" PATTERN "knife_*.png" PATTERN "fruit_watermelon.png"
        PATTERN "cocktail_0.png")
# The unit, settings and logrotate snippet name the configured prefix's paths: configure with
# the prefix the files will live under (make install PREFIX=..., make package uses /usr).
# Debian keeps system units in /lib/systemd/system; other prefixes keep them under lib/.
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  set(pp_unit_dir /lib/systemd/system)
else()
  set(pp_unit_dir ${CMAKE_INSTALL_PREFIX}/lib/systemd/system)
endif()
configure_file(${PP_PACKAGING_DIR}/server/pulp-scores.service.in
               ${CMAKE_BINARY_DIR}/packaging/pulp-scores.service @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/pulp-scores.service DESTINATION ${pp_unit_dir}
        COMPONENT server)
configure_file(${PP_PACKAGING_DIR}/server/pulp-scores.conf.in
               ${CMAKE_BINARY_DIR}/packaging/pulp-scores.conf @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/pulp-scores.conf
        DESTINATION ${CMAKE_INSTALL_FULL_SYSCONFDIR}/pulp-scores COMPONENT server)
configure_file(${PP_PACKAGING_DIR}/server/pulp-scores.logrotate.in
               ${CMAKE_BINARY_DIR}/packaging/pulp-scores.logrotate @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/pulp-scores.logrotate
        DESTINATION ${CMAKE_INSTALL_FULL_SYSCONFDIR}/logrotate.d RENAME pulp-scores
        COMPONENT server)

# Documentation each package carries: copyright, changelog and manual page (gzip -9n).
set(pp_gzipped)
foreach(page pulp-parade.6 pulp-scores.8 changelog)
  set(source ${PP_PACKAGING_DIR}/${page})
  if(page MATCHES "^pulp")
    set(source ${PP_PACKAGING_DIR}/man/${page})
  endif()
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/${page}.gz
    COMMAND gzip -9n -c ${source} > ${CMAKE_BINARY_DIR}/packaging/${page}.gz
    DEPENDS ${source})
  list(APPEND pp_gzipped ${CMAKE_BINARY_DIR}/packaging/${page}.gz)
endforeach()
add_custom_target(pp_packaging_docs ALL DEPENDS ${pp_gzipped})
install(FILES ${CMAKE_BINARY_DIR}/packaging/pulp-parade.6.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT game)
install(FILES ${CMAKE_BINARY_DIR}/packaging/pulp-scores.8.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man8 COMPONENT server)
foreach(pkg pulp-parade pulp-scores)
  set(component server)
  if(pkg STREQUAL "pulp-parade")
    set(component game)
  endif()
  install(FILES ${PP_PACKAGING_DIR}/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${pkg} COMPONENT ${component})
endforeach()
