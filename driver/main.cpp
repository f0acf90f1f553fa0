/*
 * Passes the command line to zebas_main; its result, fatal ends included, becomes the exit status.
 */
#include "driver/driver.h"

int main(int argc, char **argv) { return zebas_main(argc, argv); }
