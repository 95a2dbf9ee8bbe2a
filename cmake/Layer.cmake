# Layers enforced by include roots: a layer's code sees only the folders it
# may use. Each root is a folder of links (build/include-roots/NAME/) to the
# source folders of that layer and the layers below it, so `#include
# "core/OyunYK.h"` in engine code does not compile.
#
# The engine's root holds the engine only; each backend's root adds that
# backend to it, so neither the engine, nor the game, nor another backend can
# include a backend. Only the composition root (app) sees the backends.
set(LR_ROOT_engine common engine)
set(LR_ROOT_headless ${LR_ROOT_engine} backends/headless)
set(LR_ROOT_sdl ${LR_ROOT_engine} backends/sdl)
set(LR_ROOT_scene ${LR_ROOT_engine} scene)
# The game's look for the window backend: the engine and that backend only.
set(LR_ROOT_look ${LR_ROOT_sdl} look)
set(LR_ROOT_game ${LR_ROOT_scene} core progress extras services)
set(LR_ROOT_app ${LR_ROOT_game} backends/headless backends/sdl look app)

# lr_include_root(NAME): makes the root NAME (from LR_ROOT_<NAME>) and
# returns its folder in LR_INCLUDE_ROOT.
function(lr_include_root name)
  set(root ${PROJECT_BINARY_DIR}/include-roots/${name})
  file(MAKE_DIRECTORY ${root})
  foreach(folder ${LR_ROOT_${name}})
    if(NOT EXISTS ${root}/${folder})
      get_filename_component(parent ${root}/${folder} DIRECTORY)
      file(MAKE_DIRECTORY ${parent})
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
    endif()
  endforeach()
  set(LR_INCLUDE_ROOT ${root} PARENT_SCOPE)
endfunction()

# lr_layer(NAME ROOT R [DEPS ...]): a static library of every .cpp directly in
# the calling folder except main.cpp, compiled against include root R only.
# Folder contents are globbed so adding a file needs no edit here.
function(lr_layer name)
  cmake_parse_arguments(L "" "ROOT" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER srcs EXCLUDE REGEX "/main\\.cpp$")
  add_library(${name} STATIC ${srcs})
  lr_include_root(${L_ROOT})
  target_include_directories(${name} PUBLIC ${LR_INCLUDE_ROOT})
  target_link_libraries(${name} PUBLIC ${L_DEPS})
endfunction()

# lr_layer_sources(TARGET): adds the calling folder's .cpp files (but
# main.cpp) to a library made in another folder of the same layer.
function(lr_layer_sources target)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER srcs EXCLUDE REGEX "/main\\.cpp$")
  target_sources(${target} PRIVATE ${srcs})
endfunction()
