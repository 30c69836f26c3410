# Writes the manual page of zvd from its own help: cmake -DZVD=path -DOUT=zvd.1 -P this.
execute_process(COMMAND ${ZVD} help OUTPUT_VARIABLE help RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "zvd help failed: ${rc}")
endif()
execute_process(COMMAND ${ZVD} --version OUTPUT_VARIABLE version OUTPUT_STRIP_TRAILING_WHITESPACE)

# Text for roff: a backslash prints as \e, a minus as \-, and no line may start a request.
function(roff text out)
    string(REPLACE "\\" "\\e" text "${text}")
    string(REPLACE "-" "\\-" text "${text}")
    string(REGEX REPLACE "^([.'])" "\\\\&\\1" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

set(page ".TH ZVD 1 \"\" \"${version}\" \"User Commands\"
.SH NAME
zvd \\- the command-line tool over ZUVA document files
.SH SYNOPSIS
.B zvd
.I COMMAND
.RI [ ARGUMENTS ]
.SH DESCRIPTION
.B zvd
packs, unpacks, lists, checks and prints the documents of a ZUVA document file
(.zvd), without a display.
.SH COMMANDS
")
# A long usage has its text on the next line: joined here, it reads like the others.
string(REGEX REPLACE "\n   +" "  " help "${help}")
string(REPLACE "\n" ";" lines "${help}")
set(notes "")
foreach(line IN LISTS lines)
    if(line MATCHES "^  zvd ([^ ]+) +([^ ].*[^ ])  +([^ ].*)$")
        # A command with arguments: the name in bold, the arguments in italics.
        roff("${CMAKE_MATCH_1}" name)
        roff("${CMAKE_MATCH_2}" arguments)
        roff("${CMAKE_MATCH_3}" what)
        string(REGEX REPLACE " +" " " arguments "${arguments}")
        string(APPEND page ".TP\n.BI \"zvd ${name} \" \"${arguments}\"\n${what}\n")
    elseif(line MATCHES "^  zvd (.*[^ ])  +([^ ].*)$")
        roff("${CMAKE_MATCH_1}" usage)
        roff("${CMAKE_MATCH_2}" what)
        string(APPEND page ".TP\n.B zvd ${usage}\n${what}\n")

    elseif(NOT line STREQUAL "" AND NOT line MATCHES "^usage:" AND NOT line MATCHES "^commands:")
        roff("${line}" text)
        string(APPEND notes "${text}\n")
    endif()
endforeach()
if(NOT notes STREQUAL "")
    string(APPEND page ".SH NOTES\n${notes}")
endif()
string(APPEND page ".SH SEE ALSO\n.BR zuva\\-reader (1)\n")

file(WRITE "${OUT}" "${page}")
