#pragma once

#include <string>
#include <string_view>

// A file made anew for writing, as the log is. A file of that name is emptied
// first; a symbolic link, a folder, a pipe or a device is refused instead, so
// nothing is ever written through one. The file is held under an advisory
// lock while it is open: one that another writer holds is left as it is.
// Every write goes straight to the file.
class FileWriter {
  public:
    enum class Refusal { None, HeldByAnother, CannotMake };

    FileWriter() = default;
    ~FileWriter() { close(); }
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    // Why the file was not opened, with the reason in words.
    Refusal open(const std::string& path, std::string& reason);
    // False with the reason when not all of the text reached the file.
    bool write(std::string_view text, std::string& reason);
    // False with the reason when what was written may not be on the disk yet.
    bool sync(std::string& reason);
    void close();
    bool isOpen() const { return descriptor_ >= 0; }

  private:
    int descriptor_ = -1;
};
