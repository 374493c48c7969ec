# movies_add_fonts(<target> <movie-name>): compiles oscarFont and hardcoreFont from
# movies/fonts/<face>.font and movies/<movie-name>/fonts/<face>.font into <target>.
function(movies_add_fonts target movie)
  set(dir ${PROJECT_BINARY_DIR}/movies/${movie})
  file(MAKE_DIRECTORY ${dir})
  foreach(face oscar hardcore)
    set(sources ${PROJECT_SOURCE_DIR}/movies/fonts/${face}.font
                ${PROJECT_SOURCE_DIR}/movies/${movie}/fonts/${face}.font)
    set(out ${dir}/${face}_font.cpp)
    add_custom_command(OUTPUT ${out}
      COMMAND ${FONTC} ${face}Font ${out} ${sources}
      DEPENDS ${FONTC} ${sources}
      COMMENT "Compiling the ${face} font of ${movie}")
    target_sources(${target} PRIVATE ${out})
  endforeach()
endfunction()
