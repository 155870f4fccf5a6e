# The engine core: frame cost, delayed calls, scene changes.
ringside_bench(core_bench CoreBench.cpp)
target_link_libraries(core_bench PRIVATE engine_core)
