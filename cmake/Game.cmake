# The game's own components: one library, since its subsystems call one another both ways (an
# animal's death asks the hunt controller whether the mission is done; the hunt controller reads
# its targets' health).
set(HUNT_GAME_FOLDERS hunt wildlife weapons environment menus levels)
set(hunt_game_sources "")
foreach(folder IN LISTS HUNT_GAME_FOLDERS)
    file(GLOB folder_sources CONFIGURE_DEPENDS "${HUNT_ROOT}/src/${folder}/*.cpp")
    list(APPEND hunt_game_sources ${folder_sources})
endforeach()
if(hunt_game_sources)
    add_library(hunt_game SHARED ${hunt_game_sources})
    target_include_directories(hunt_game PUBLIC "${HUNT_ROOT}/src")
    target_link_libraries(hunt_game PUBLIC hunt_core hunt_content hunt_state hunt_services hunt_ui hunt_input
                                           hunt_render hunt_anim hunt_audio hunt_physics hunt_nav)
    hunt_warnings(hunt_game)
    set_property(GLOBAL APPEND PROPERTY HUNT_MODULES hunt_game)
endif()
