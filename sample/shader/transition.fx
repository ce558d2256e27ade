// The effect is built into the program. That this file exists gives transitions a soft edge.
