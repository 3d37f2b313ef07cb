"""Helpers of the test suite that are not tests: C references, scene runners, seed files,
fuzzing children."""
