// tgcase drawdata: one engine-result reader and the drawing-data writer of
// what it read, deriving nothing.
#pragma once

// argv[1] is "drawdata"; returns the exit code.
int DrawDataCommand(int argc, char** argv);
