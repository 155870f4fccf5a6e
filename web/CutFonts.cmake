# Writes OUT_DIR/DejaVuSans.ttf and DejaVuSans-Bold.ttf from FONT_DIR's: cut down to the
# characters the game's font atlas bakes (engine/render/Font.cpp: U+0020-007E, U+00A0-00FF,
# U+2010-2027) when fontTools' subsetter is installed, else copied whole. Run with cmake -P.
file(MAKE_DIRECTORY ${OUT_DIR})
find_program(PYFTSUBSET pyftsubset)
foreach(font DejaVuSans.ttf DejaVuSans-Bold.ttf)
  if(PYFTSUBSET)
    # No hinting and no layout tables: the atlas is rasterised unhinted, one glyph at a time.
    execute_process(COMMAND ${PYFTSUBSET} ${FONT_DIR}/${font} --output-file=${OUT_DIR}/${font}
                      --unicodes=U+0020-007E,U+00A0-00FF,U+2010-2027 --no-hinting --layout-features=
                      --drop-tables+=GSUB,GPOS,GDEF,kern,FFTM
                    RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "pyftsubset could not cut ${FONT_DIR}/${font}")
    endif()
  else()
    file(COPY_FILE ${FONT_DIR}/${font} ${OUT_DIR}/${font})
  endif()
endforeach()
