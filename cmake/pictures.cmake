# movies_add_pictures(<target> <movie>): compiles every movies/<movie>/art/*.art against
# the movie's catalogue.tsv into the generated movies/<movie>/pictures.h and .cpp (build
# tree) and links them into <target>. A bad source fails the build.
function(movies_add_pictures target movie)
  set(library pictures_${movie})
  if(NOT TARGET ${library})
    set(art ${PROJECT_SOURCE_DIR}/movies/${movie}/art)
    set(out ${PROJECT_BINARY_DIR}/movies/${movie})
    file(GLOB sources CONFIGURE_DEPENDS ${art}/*.art)
    list(SORT sources)
    add_custom_command(OUTPUT ${out}/pictures.h ${out}/pictures.cpp
      COMMAND ${CMAKE_COMMAND} -E make_directory ${out}
      COMMAND ${PICCOMPILE} --catalogue ${art}/catalogue.tsv --header ${out}/pictures.h --source ${out}/pictures.cpp
              --include movies/${movie}/pictures.h ${sources}
      DEPENDS ${PICCOMPILE} ${art}/catalogue.tsv ${sources}
      COMMENT "Compiling the pictures of ${movie}"
      VERBATIM)
    add_library(${library} STATIC ${out}/pictures.cpp ${out}/pictures.h)
  endif()
  target_link_libraries(${target} PRIVATE ${library})
endfunction()
