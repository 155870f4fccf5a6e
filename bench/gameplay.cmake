# Watch mode through the whole fight scene: game seconds simulated per wall second, from the
# scene's load to its results: without a mixer, with one on the null output that mixes nothing
# (as headless watch mode runs it), and with one that mixes every sample.
ringside_bench(gameplay_bench ${CMAKE_CURRENT_LIST_DIR}/gameplay/GamePlayBench.cpp)
target_link_libraries(gameplay_bench PRIVATE game_watch)
