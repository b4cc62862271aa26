qm47_benchmark(qm47_bench_conversions SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/conversions_bench.cpp
  LIBS qm47_conversions)
