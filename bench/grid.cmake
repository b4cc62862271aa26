# The grid: filled by AddItem and read by TextMatrix, by member name and directly, against a plain
# vector of vectors of texts.
qm47_benchmark(qm47_bench_grid SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/grid_bench.cpp LIBS qm_platform)
