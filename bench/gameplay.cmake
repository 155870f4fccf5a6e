# Watch mode through the whole fight scene: game seconds simulated per wall second, from the
# scene's load to its results, with and without a mixer on the null output.
ringside_bench(gameplay_bench ${CMAKE_CURRENT_LIST_DIR}/gameplay/GamePlayBench.cpp)
target_link_libraries(gameplay_bench PRIVATE game_content)
