# Renders every score under sound/<folder>/ to <build>/data/<folder>/<name>.ogg with our synthesiser.
# Each file is its own build step, so they render in parallel and only what changed is rendered again.
file(GLOB_RECURSE score_sources CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}/sound
    ${CMAKE_CURRENT_SOURCE_DIR}/sound/*.score)
set(sound_outputs)
foreach(score IN LISTS score_sources)
    string(REGEX REPLACE "\\.score$" ".ogg" ogg ${score})
    set(out ${PROJECT_BINARY_DIR}/data/${ogg})
    get_filename_component(out_dir ${out} DIRECTORY)
    add_custom_command(OUTPUT ${out}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
        COMMAND synth ${CMAKE_CURRENT_SOURCE_DIR}/sound/${score} ${out}
        DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/sound/${score} synth
        COMMENT ""  # one line per sound would bury the build's own messages
        VERBATIM)
    list(APPEND sound_outputs ${out})
endforeach()
add_custom_target(sounds ALL DEPENDS ${sound_outputs})
