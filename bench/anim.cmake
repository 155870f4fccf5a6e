# The animation runtime: one character's frame (blend tree, cross-fade, IK) and the IK job.
ringside_bench(anim_bench AnimBench.cpp)
target_link_libraries(anim_bench PRIVATE engine_anim)
target_compile_definitions(anim_bench PRIVATE RINGSIDE_ASSETS_DIR="${PROJECT_SOURCE_DIR}/assets")
