// The per-object stages and record writers. Scene objects, lights and cameras
// are not read yet, so each stage succeeds without change and the writers
// add no records; the driver already runs them in their order.
#include "zqc_stages.h"




