#pragma once

#include <vector>

#include "formats/x_file.h"
#include "formats/x_syntax.h"

// Applies the standard templates to parsed objects; `unit` names what the
// objects' positions count. Refuses with FormatFault.
XFile buildXFile(const std::vector<XObject>& objects, const char* unit);
