#pragma once

// Under AddressSanitizer: keeps the system's GL driver libraries mapped until
// exit. Mesa unloads its driver with the last context, and the blocks it keeps
// for the process would then be reported from an unmapped library that no
// suppression can name. Does nothing in other builds.
void pinGraphicsDriversForLeakChecks();
