# The keyed collection: removals, look-ups and the memory of rows read from a database, against
# plain C++ containers doing the same work.
qm47_benchmark(qm47_bench_collection SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/collection_bench.cpp LIBS qm47_storage_core)
