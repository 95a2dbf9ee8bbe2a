# Each third-party dependency is wrapped once as an INTERFACE target.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)
add_library(dep_sqlite INTERFACE)
target_link_libraries(dep_sqlite INTERFACE PkgConfig::SQLITE3)

find_package(simdjson REQUIRED)
add_library(dep_simdjson INTERFACE)
target_link_libraries(dep_simdjson INTERFACE simdjson::simdjson)

find_package(CURL REQUIRED)
add_library(dep_curl INTERFACE)
target_link_libraries(dep_curl INTERFACE CURL::libcurl)

# The window backend: the game always has it (headless pictures and the
# gallery draw with it too).
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2 SDL2_ttf)
