// The shadow shader is built into the program; this file switches shadow maps on.
