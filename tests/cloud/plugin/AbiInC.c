/* The engine interface header compiles as C, with its layout checks. */
#include "services/EngineAbi.h"
