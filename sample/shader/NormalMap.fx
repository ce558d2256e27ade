// The field shaders are built into the program; this file switches normal maps, water and reflections on.
