# Packs the Windows release: ZIP_NAME.zip in OUT_DIR holds one folder,
# ZIP_NAME, with the programs named in EXES (vardelk.exe, vardelk-diff.exe),
# README.txt (examples/README.txt.in with VERSION filled in), the documents
# named in DOCS (paths in SOURCE_DIR, put at the top of the folder) and the
# examples folder of SOURCE_DIR without its templates (*.in). README.txt and the .cmd scripts get
# CR LF line ends: Notepad before Windows 10 runs the lines of a file without
# CR together, and cmd.exe can miss a label in a batch file without CR.
#   cmake -DEXES=a.exe,b.exe -DSOURCE_DIR=... -DOUT_DIR=... -DZIP_NAME=...
#         -DVERSION=... -DDOCS=a,b -P WindowsZip.cmake
set(stage ${OUT_DIR}/zip/${ZIP_NAME})
file(REMOVE_RECURSE ${OUT_DIR}/zip)
file(MAKE_DIRECTORY ${stage})
string(REPLACE "," ";" EXES "${EXES}")
file(COPY ${EXES} DESTINATION ${stage})
configure_file(${SOURCE_DIR}/examples/README.txt.in ${stage}/README.txt @ONLY NEWLINE_STYLE CRLF)
string(REPLACE "," ";" DOCS "${DOCS}")
foreach(doc IN LISTS DOCS)
  if(NOT EXISTS ${SOURCE_DIR}/${doc})
    message(FATAL_ERROR "${doc} is missing: the release zip needs it")
  endif()
  file(COPY ${SOURCE_DIR}/${doc} DESTINATION ${stage})
endforeach()
file(COPY ${SOURCE_DIR}/examples DESTINATION ${stage} PATTERN "*.in" EXCLUDE)
file(GLOB scripts ${stage}/examples/*.cmd)
foreach(script IN LISTS scripts)
  file(READ ${script} text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE ${script} "${text}")
endforeach()
file(REMOVE ${OUT_DIR}/${ZIP_NAME}.zip)
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${OUT_DIR}/${ZIP_NAME}.zip --format=zip ${ZIP_NAME}
                WORKING_DIRECTORY ${OUT_DIR}/zip RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "could not pack ${ZIP_NAME}.zip")
endif()
file(REMOVE_RECURSE ${OUT_DIR}/zip)
