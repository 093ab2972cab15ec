# The browser build compiles each folder's sources as a few unity units (set in
# web_dependencies.cmake): most of a source's compile time is the headers it shares with its
# neighbours. These sources define a file-local name that another source of their target
# defines too, so each is compiled on its own. A new clash stops the browser build with a
# "redefinition" error in a Unity/unity_N_cxx.cxx: rename the name or add the source here.
set(pp_web_unity_alone
  pp_host app/settings_files.cpp
  pp_device platform/device/device_token.cpp
  pp_ranking ranking/lead_board.cpp
  pp_social social/social_dialogs.cpp)
while(pp_web_unity_alone)
  list(POP_FRONT pp_web_unity_alone target source)
  set_source_files_properties(${CMAKE_SOURCE_DIR}/src/${source} TARGET_DIRECTORY ${target}
    PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endwhile()
