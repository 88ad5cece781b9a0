# Packs the Windows release: ZIP_NAME.zip in OUT_DIR holds one folder,
# ZIP_NAME, with vardelk.exe (EXE), the documents named in DOCS and the
# examples folder of SOURCE_DIR.
#   cmake -DEXE=... -DSOURCE_DIR=... -DOUT_DIR=... -DZIP_NAME=... -DDOCS=a,b -P WindowsZip.cmake
set(stage ${OUT_DIR}/zip/${ZIP_NAME})
file(REMOVE_RECURSE ${OUT_DIR}/zip)
file(MAKE_DIRECTORY ${stage})
file(COPY ${EXE} DESTINATION ${stage})
string(REPLACE "," ";" DOCS "${DOCS}")
foreach(doc IN LISTS DOCS)
  if(NOT EXISTS ${SOURCE_DIR}/${doc})
    message(FATAL_ERROR "${doc} is missing: the release zip needs it")
  endif()
  file(COPY ${SOURCE_DIR}/${doc} DESTINATION ${stage})
endforeach()
file(COPY ${SOURCE_DIR}/examples DESTINATION ${stage})
file(REMOVE ${OUT_DIR}/${ZIP_NAME}.zip)
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${OUT_DIR}/${ZIP_NAME}.zip --format=zip ${ZIP_NAME}
                WORKING_DIRECTORY ${OUT_DIR}/zip RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "could not pack ${ZIP_NAME}.zip")
endif()
file(REMOVE_RECURSE ${OUT_DIR}/zip)
