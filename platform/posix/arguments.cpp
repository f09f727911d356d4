#include "arguments.h"

std::vector<std::string> ProgramArguments(int argc, char** argv) { return {argv + (argc > 0), argv + argc}; }
