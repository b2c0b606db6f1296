// The holder of the fuzz programs' precompiled header (CMakeLists.txt); it defines nothing.
