// The formatter's entry point.
#include "startup.h"

int main(int argc, char **argv) { run_kazel(argc, argv); }
