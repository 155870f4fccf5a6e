# Writes OUT from IN with the build's description, at every build. Run with cmake -P and
# -DIN= -DOUT= -DSOURCE_DIR= -DVERSION= -DCOMPILER= -DBUILD_TYPE=. The commit comes from
# git describe when the source is a git checkout that git will read, else it is left out.
# configure_file rewrites OUT only when it changes, so an unchanged build recompiles nothing.
set(RINGSIDE_GIT "")
find_program(GIT git)
if(GIT)
  execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} describe --tags --always --dirty
    OUTPUT_VARIABLE described OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
  if(NOT failed AND described)
    set(RINGSIDE_GIT ", git ${described}")
  endif()
endif()
if(NOT BUILD_TYPE)
  set(BUILD_TYPE "no build type")
endif()
set(RINGSIDE_VERSION ${VERSION})
set(RINGSIDE_BUILD "${COMPILER}, ${BUILD_TYPE}${RINGSIDE_GIT}")
configure_file(${IN} ${OUT} @ONLY)
