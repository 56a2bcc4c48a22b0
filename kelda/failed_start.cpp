/*
 * Exits the process with the run's failure status, from wherever start-up fails.
 */
#include "failed_start.h"

#include <cstdlib>

#include "run_status.h"

void EndFailedStart()
{
    exit(kRunFailed);
}
