# The storage object's row reads and the keyed-row loader against a plain SQLite loop.
qm47_benchmark(qm47_bench_storage SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/storage_bench.cpp LIBS qm47_storage_core)
