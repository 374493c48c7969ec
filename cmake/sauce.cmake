# movies_stamp_program(<target> TITLE <title> DATE <CCYYMMDD>): ends the program file
# with 1Ah and its SAUCE record after every link, and installs it to bin, stamped again
# there so that an install with --strip still ships the record.
include(GNUInstallDirs)

# Who made the movies, as every SAUCE record they carry says.
set(MOVIES_AUTHOR "Tam Rookwood" CACHE INTERNAL "")
set(MOVIES_GROUP "Ninth Column" CACHE INTERNAL "")

function(movies_stamp_program target)
  cmake_parse_arguments(ARG "" "TITLE;DATE" "" ${ARGN})
  set(stamp --title ${ARG_TITLE} --author "${MOVIES_AUTHOR}" --group "${MOVIES_GROUP}" --date ${ARG_DATE})
  add_dependencies(${target} saucestamp)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND saucestamp $<TARGET_FILE:${target}> ${stamp}
    COMMENT "Stamping ${target} with its SAUCE record"
    VERBATIM)
  install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(CODE "
    set(program \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:${target}>\")
    execute_process(COMMAND \"$<TARGET_FILE:saucestamp>\" \"\${program}\"
                    --title \"${ARG_TITLE}\" --author \"${MOVIES_AUTHOR}\" --group \"${MOVIES_GROUP}\" --date \"${ARG_DATE}\"
                    RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR \"Could not stamp \${program}\")
    endif()")
endfunction()
