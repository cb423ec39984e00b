// The program's version, as the build declares it.
#pragma once

// "0.8" and the like: the project version of the build.
const char* tembrix_version();
