#pragma once

// Facts of the running program that each system tells in its own way.

#include <string>

// The path of the program's executable (UTF-8); empty where the system does not tell it.
std::string ExecutablePath();

// The name that the program's messages begin with ("evens: ..."): on Linux the name it was
// started by, on Windows its executable's file name without ".exe".
const char* ProgramName();

// Takes the variable out of the program's environment, so that nothing it starts inherits it.
void RemoveEnvironmentVariable(const char* name);
