// The game's entry point. The command line is not read.
#include "app/Startup.h"

int main(int argc, char** argv)
{
    (void)argc;
    (void)argv;
    return RunGame();
}
