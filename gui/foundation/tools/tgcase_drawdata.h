// tgcase drawdata: one engine-result reader and the drawing-data writer of
// what it read, deriving nothing.
#pragma once

#include <initializer_list>
#include <string>

// An output named like one of the inputs (the same file, whatever the
// spelling): the message on standard error and true, so that no command
// writes over what it reads.
bool OutputNamedLikeInput(std::initializer_list<std::string> inputs, const std::string& output);

// argv[1] is "drawdata"; returns the exit code.
int DrawDataCommand(int argc, char** argv);
