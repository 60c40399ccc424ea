/*
 * Hands the process's arguments to app::main_program and returns its result.
 */
#include "app/shell.h"

int main(int argc, char** argv) { return app::main_program(argc, argv); }
