# Watch mode's speed: game seconds simulated per wall second over the fights of
# `ringside --headless --watch --fights 20`, run in-process on one core.
ringside_bench(watch_bench ${CMAKE_CURRENT_LIST_DIR}/watch/WatchBench.cpp)
target_link_libraries(watch_bench PRIVATE ringside_app)
target_compile_definitions(watch_bench PRIVATE RINGSIDE_PROGRAM="$<TARGET_FILE:ringside>")
add_dependencies(watch_bench ringside)
