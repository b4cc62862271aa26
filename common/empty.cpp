// Placeholder translation unit for a deliverable that has no class yet.
