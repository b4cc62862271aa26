# The keyed-row loader, one source built into each library that uses it.
set(QM47_ROWLOADER_SOURCES ${CMAKE_SOURCE_DIR}/storage/bfg_bas.cpp)
