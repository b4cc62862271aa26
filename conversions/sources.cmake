# The value conversions, compiled into each deliverable that uses them.
set(QM47_CONVERSIONS_SOURCES)
