# The value conversions, compiled into each deliverable that uses them.
set(QM47_CONVERSIONS_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/numbers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dates.cpp
  ${CMAKE_CURRENT_LIST_DIR}/to_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/from_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/justify.cpp
  ${CMAKE_CURRENT_LIST_DIR}/line_print.cpp)
