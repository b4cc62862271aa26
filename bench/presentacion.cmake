# The presentation manager: 100,000 declarations loaded (booCargarDeclaraciones) and shown in the
# selection window's grid, against a plain SQLite loop filling a vector of texts with the same rows.
qm47_benchmark(qm47_bench_presentacion SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/presentacion_bench.cpp
  LIBS qm47_outputs_core SQLite::SQLite3)
