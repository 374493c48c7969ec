# The font compiler: the shared faces in movies/fonts/ with a movie's own glyphs laid
# over them, as generated C++.
add_library(font_compiler STATIC ${CMAKE_CURRENT_LIST_DIR}/fontc_source.cpp
                                 ${CMAKE_CURRENT_LIST_DIR}/fontc_output.cpp)

add_executable(fontc ${CMAKE_CURRENT_LIST_DIR}/fontc.cpp ${ROM_FONT_CPP})
target_link_libraries(fontc PRIVATE font_compiler platform_io)
