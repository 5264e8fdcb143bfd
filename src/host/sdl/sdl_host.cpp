// The SDL window host; filled in with the start-up code.
