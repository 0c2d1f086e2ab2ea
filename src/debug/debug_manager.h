#pragma once

#include <ctime>
#include <functional>
#include <sstream>
#include <string>

#include "platform/win32/file_writer.h"

// The run's log, an XHTML page: a header and start banner at construction, one
// line per message, an end banner and the closing tags at destruction. Every
// message and class is written as page text, so that no message can break
// the page. A log that cannot be written, or whose name is a link or anything
// but a regular file, says so once on stderr and the run goes on without it.
// While another game writes the log, this one writes log-2.htm beside it, or
// the first of log-3.htm to log-9.htm that no game writes, and says which.
class DebugManager {
  public:
    // Fills the local time; false when it cannot be had.
    using LocalClock = std::function<bool(std::tm&)>;

    DebugManager(const std::string& path, LocalClock clock);
    ~DebugManager();
    DebugManager(const DebugManager&) = delete;
    DebugManager& operator=(const DebugManager&) = delete;

    // "__sys" writes lines without markup, "" a div without a class.
    void setClass(const std::string& name) { class_ = name; }
    // Where the log is written.
    const std::string& path() const { return path_; }
    std::ostringstream& message() { return message_; }
    // Writes the message as one line, flushes it and empties the message.
    void endMessage();

    // "hh:mm:ss dd/mm/yyyy", or empty when the time cannot be converted.
    static std::string timeStamp(const LocalClock& clock);

  private:
    // Under its own name, or beside the log another game is writing.
    void openOwnLog();
    void writeBanner(const char* title);
    void giveUp(const std::string& reason);

    std::string path_;
    FileWriter file_;
    std::string class_;
    std::ostringstream message_;
    LocalClock clock_;
};
