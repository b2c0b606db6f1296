// The holder of the test binaries' precompiled header (Tests/CMakeLists.txt); it defines nothing.
