# The program's layers. Each is a library of its own folder under src/ and links only the layers
# it may use, and a build step fails the build on an include of a header from any other folder:
# no layer includes one above it, and the engine, which is given no Qt, cannot include a Qt header.

set_property(GLOBAL PROPERTY ZELMORA_LAYER_TABLE "")

# zelmora_layer(TARGET FOLDER [USES target...] [QT component...] [PRIVATE_LIBS lib...]
#               [ONLY name...] [EXCLUDE name...])
# USES names the layers below that this one may include and link; ONLY and EXCLUDE choose among
# the folder's files by name, for a folder split between two libraries.
function(zelmora_layer target folder)
  cmake_parse_arguments(A "" "" "USES;QT;PRIVATE_LIBS;ONLY;EXCLUDE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${folder}/*.cpp
                                      ${PROJECT_SOURCE_DIR}/src/${folder}/*.h)
  if(A_ONLY)
    list(JOIN A_ONLY "|" only)
    list(FILTER sources INCLUDE REGEX "/(${only})\\.(h|cpp)$")
  endif()
  foreach(excluded IN LISTS A_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "/${excluded}\\.(h|cpp)$")
  endforeach()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC ${A_USES})
  foreach(component IN LISTS A_QT)
    target_link_libraries(${target} PUBLIC Qt6::${component})
  endforeach()
  target_link_libraries(${target} PRIVATE ${A_PRIVATE_LIBS})
  set_target_properties(${target} PROPERTIES ZELMORA_FOLDER ${folder})

  # The folders this layer may include: its own and those of every layer it uses, transitively.
  set(allowed ${folder})
  foreach(used IN LISTS A_USES)
    get_target_property(used_allowed ${used} ZELMORA_ALLOWED)
    list(APPEND allowed ${used_allowed})
  endforeach()
  list(REMOVE_DUPLICATES allowed)
  set_target_properties(${target} PROPERTIES ZELMORA_ALLOWED "${allowed}")
  string(REPLACE ";" "," allowed_text "${allowed}")
  set_property(GLOBAL APPEND PROPERTY ZELMORA_LAYER_TABLE "${folder}=${allowed_text}")
endfunction()

# After every layer is declared: the include check, run whenever a source changes.
function(zelmora_check_layers)
  get_property(table GLOBAL PROPERTY ZELMORA_LAYER_TABLE)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/*.cpp
                                              ${PROJECT_SOURCE_DIR}/src/*.h)
  set(stamp ${CMAKE_BINARY_DIR}/layers.checked)
  string(REPLACE ";" "|" table_arg "${table}")
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DSOURCE_ROOT=${PROJECT_SOURCE_DIR}/src "-DTABLE=${table_arg}"
            -DSTAMP=${stamp} -P ${PROJECT_SOURCE_DIR}/cmake/CheckLayers.cmake
    DEPENDS ${sources} ${PROJECT_SOURCE_DIR}/cmake/CheckLayers.cmake
    COMMENT "Checking that no layer includes a header of a layer above it"
    VERBATIM)
  add_custom_target(zelmora_layers ALL DEPENDS ${stamp})
endfunction()
