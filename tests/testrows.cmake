# Writes OUTPUT, a CTest file that runs each test function of the QtTest program PROGRAM, and
# each data row of one, as an entry of its own, <NAME>_<function>[_<row>], in a folder of its own
# under WORKDIR that is also its home. The rows are those the program lists itself (-datatags),
# so that a row added to a test is run without being named here. With BY_FUNCTION, the rows of a
# function stay together in one entry (a program whose rows are many and short). With DRIVER, every
# entry runs on that database driver (VT_TEST_DRIVER), labelled LABELS.
cmake_minimum_required(VERSION 3.16)
set(ENV{QT_QPA_PLATFORM} offscreen)
execute_process(COMMAND ${PROGRAM} -datatags
                OUTPUT_VARIABLE listing ERROR_QUIET RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} -datatags failed: ${result}")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(entries "")
set(functions "")
set(driver "")
if(DRIVER)
    set(driver ";VT_TEST_DRIVER=${DRIVER}")
endif()
set(labels "")
if(LABELS)
    set(labels " LABELS ${LABELS}")
endif()
set(used "")
foreach(line IN LISTS lines)
    # "Class function" or "Class function data row"
    if(NOT line MATCHES "^[^ ]+ ([^ ]+)( (.+))?$")
        continue()
    endif()
    set(selection ${CMAKE_MATCH_1})
    if(BY_FUNCTION)
        if(selection IN_LIST functions)
            continue()
        endif()
        list(APPEND functions ${selection})
    elseif(CMAKE_MATCH_3)
        set(selection "${CMAKE_MATCH_1}:${CMAKE_MATCH_3}")
    endif()
    # Rows told apart only by letters beyond ASCII are numbered.
    string(MAKE_C_IDENTIFIER "${NAME}_${selection}" name)
    set(entry ${name})
    set(number 1)
    while(entry IN_LIST used)
        math(EXPR number "${number} + 1")
        set(entry ${name}_${number})
    endwhile()
    list(APPEND used ${entry})
    set(folder "${WORKDIR}/${entry}")
    file(MAKE_DIRECTORY "${folder}")
    string(REPLACE "\"" "\\\"" quoted "${selection}")
    # The spreadsheet print keeps its LibreOffice profile under the home: with a home of its
    # own, each entry may run beside the program's others.
    string(APPEND entries
        "add_test(${entry} \"${PROGRAM}\" \"${quoted}\")\n"
        "set_tests_properties(${entry} PROPERTIES WORKING_DIRECTORY \"${folder}\"\n"
        "    ENVIRONMENT \"QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;LANG=C.UTF-8;HOME=${folder}${driver}\"\n"
        "    TIMEOUT 300${labels})\n")
endforeach()
file(WRITE "${OUTPUT}" "${entries}")
