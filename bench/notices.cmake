# The message manager: messages served from its loaded tables, from its cache of single messages,
# and read from the database one by one, against a plain hash map and sqlite3 run directly.
qm47_benchmark(qm47_bench_notices SOURCES notices_bench.cpp LIBS qm47_notices_core qm_common qm_platform
  SQLite::SQLite3)
target_include_directories(qm47_bench_notices PRIVATE ${CMAKE_SOURCE_DIR})
