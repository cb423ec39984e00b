/*
 * Returns the TEMBRIX_VERSION value that the build defines.
 */
#include "version.h"

const char* tembrix_version() { return TEMBRIX_VERSION; }
