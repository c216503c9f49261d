/* The engine interface header compiles as C, with its layout checks. */
#include "cloud/EngineAbi.h"
