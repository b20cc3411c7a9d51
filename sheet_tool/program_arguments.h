#pragma once

#include <QStringList>

// The arguments after the program's name, read before Qt starts, so that --help and a wrong
// command line need none of it: on Windows from the command line as UTF-16, since argv holds them
// in the console's code page; elsewhere argv decoded as file names are.
QStringList programArguments(int argc, char* argv[]);
