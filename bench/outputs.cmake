# The error tree: 100,000 errors added in groups, then counted, emptied of empty groups and
# walked, directly and by member name, against plain vectors doing the same work.
qm47_benchmark(qm47_bench_outputs SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/outputs_bench.cpp LIBS qm47_outputs_core)
