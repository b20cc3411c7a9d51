/*
 * Passes the arguments on and returns runApplication's result as exit code.
 */
#include "app/start_up.h"

int main(int argc, char* argv[])
{
    return runApplication(argc, argv);
}
