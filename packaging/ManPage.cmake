# Writes the man page of quorvel-cli: the written text of TEMPLATE with the
# command list that `quorvel-cli --help` prints, so the two never differ.
# -DCLI=program -DTEMPLATE=file.in -DOUT=file.1 -DVERSION=x.y.z
execute_process(COMMAND ${CLI} --help OUTPUT_VARIABLE help RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${CLI} --help failed: ${rc}")
endif()
string(REPLACE "\n" ";" lines "${help}")
set(commands "")
set(in_list OFF)
foreach(line IN LISTS lines)
    if(line STREQUAL "comandos:")
        set(in_list ON)
    elseif(in_list AND line MATCHES "^  +(.+)$")
        # roff: a leading dot or quote would start a request; "-" is a hyphen.
        string(REPLACE "\\" "\\\\" entry "${CMAKE_MATCH_1}")
        string(REPLACE "-" "\\-" entry "${entry}")
        string(APPEND commands ".TP\n.B ${entry}\n")
    endif()
endforeach()
if(commands STREQUAL "")
    message(FATAL_ERROR "${CLI} --help listed no command")
endif()
set(QUORVEL_COMMANDS "${commands}")
set(QUORVEL_VERSION "${VERSION}")
configure_file(${TEMPLATE} ${OUT} @ONLY)
# -n: no name nor time stamp in the gzip header, so the same page gives the
# same bytes.
execute_process(COMMAND gzip -9nc ${OUT} OUTPUT_FILE ${OUT}.gz RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "gzip ${OUT} failed: ${rc}")
endif()
