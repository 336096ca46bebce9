# Makes the user manual PDF from its groff -ms sources in two runs: the first
# records the page of every chapter and section, the second prints the
# contents from those pages. The contents take one page in both runs, so the
# pages do not move between them.
#
#   cmake -DGROFF=<groff> -DSOURCE_DIR=<docs/manual> -DWORK_DIR=<dir> -DPICTURES=<pictures.ms> -DOUTPUT=<pdf> -P MakeManual.cmake
#
# PICTURES names the pictures of the window that qs_make_manual_pictures drew.

foreach(variable GROFF SOURCE_DIR WORK_DIR PICTURES OUTPUT)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "MakeManual.cmake needs -D${variable}=...")
    endif()
endforeach()

file(MAKE_DIRECTORY "${WORK_DIR}")
set(front "${SOURCE_DIR}/front.ms")
set(chapters "${SOURCE_DIR}/chapters.ms")
set(contents "${WORK_DIR}/contents.ms")
# -k: UTF-8 input; -t: tables; warnings about fonts and missing glyphs are fatal
# below, so a manual never ships with holes in it.
set(groff_options -k -t -ms -Tpdf -ww)

function(run_groff output_file log_file)
    execute_process(
        COMMAND "${GROFF}" ${groff_options} "${front}" "${PICTURES}" "${contents}" "${chapters}"
        OUTPUT_FILE "${output_file}"
        ERROR_FILE "${log_file}"
        RESULT_VARIABLE result)
    file(STRINGS "${log_file}" problems REGEX "(warning|error)")
    if(NOT result EQUAL 0 OR problems)
        file(READ "${log_file}" log)
        message(FATAL_ERROR "groff failed (${result}):\n${log}")
    endif()
endfunction()

file(WRITE "${contents}" ".\\\" made by the build\n")
run_groff("${WORK_DIR}/first-run.pdf" "${WORK_DIR}/first-run.log")

# Lines of the first run: TOC|level|page|number|title
file(STRINGS "${WORK_DIR}/first-run.log" entries REGEX "^TOC\\|")
if(NOT entries)
    message(FATAL_ERROR "the first groff run recorded no chapters")
endif()

set(lines ".\\\" made by the build from the first run\n")
foreach(entry IN LISTS entries)
    string(REPLACE "|" ";" fields "${entry}")
    list(GET fields 1 level)
    list(GET fields 2 page)
    list(GET fields 3 number)
    list(SUBLIST fields 4 -1 title)
    list(JOIN title "|" title)
    string(REPLACE "\"" "\\(dq" title "${title}")
    string(APPEND lines ".Te ${level} ${page} ${number} \"${title}\"\n")
endforeach()
file(WRITE "${contents}" "${lines}")

run_groff("${WORK_DIR}/manual.pdf" "${WORK_DIR}/second-run.log")
# The staged data folder may not exist yet: generators other than Ninja make
# no output folders of their own.
get_filename_component(output_dir "${OUTPUT}" DIRECTORY)
file(MAKE_DIRECTORY "${output_dir}")
file(COPY_FILE "${WORK_DIR}/manual.pdf" "${OUTPUT}" ONLY_IF_DIFFERENT)
