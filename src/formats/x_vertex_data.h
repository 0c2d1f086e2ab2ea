#pragma once

#include "formats/x_file.h"
#include "formats/x_syntax.h"

// Internal: the per-vertex data newer exporters write as one block of words,
// laid out by a vertex declaration (DeclData) or a vertex format code
// (FVFData). Normals, the first texture coordinates and the first colours are
// taken, each only where the mesh's own children gave none; the rest is
// stepped over. Refuses with FormatFault.
void readDeclData(const XObject& object, const char* unit, XMesh& mesh);
void readFvfData(const XObject& object, const char* unit, XMesh& mesh);
