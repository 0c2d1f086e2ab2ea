#include "platform/win32/input_script_file.h"

#include "platform/files/file_reader.h"

bool loadInputScript(const std::string& path, InputScript& out, ScriptError& error) {
    const FileContents file = readFile(path, FileKind::Script);
    if (!file.ok()) {
        error = ScriptError{0, path + ": " + file.reason};
        return false;
    }
    return parseInputScript({reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size()},
                            out, error);
}
