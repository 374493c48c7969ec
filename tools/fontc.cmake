# The font compiler and movies_add_fonts, which gives a movie program its two custom
# fonts: the shared faces in movies/fonts/ with the movie's own glyphs laid over them.
add_library(font_compiler STATIC ${CMAKE_CURRENT_LIST_DIR}/fontc_source.cpp
                                 ${CMAKE_CURRENT_LIST_DIR}/fontc_output.cpp)

add_executable(fontc ${CMAKE_CURRENT_LIST_DIR}/fontc.cpp ${ROM_FONT_CPP})
target_link_libraries(fontc PRIVATE font_compiler platform_io)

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
      COMMAND fontc ${face}Font ${out} ${sources}
      DEPENDS fontc ${sources}
      COMMENT "Compiling the ${face} font of ${movie}")
    target_sources(${target} PRIVATE ${out})
  endforeach()
endfunction()
