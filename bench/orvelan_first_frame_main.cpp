// The real program, started as its own main starts it, for the first-frame probe linked beside it.
#include "app/start_up.h"

int main(int argc, char* argv[])
{
    return runApplication(argc, argv);
}
