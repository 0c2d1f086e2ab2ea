#include "debug/debug_manager.h"

#include <cstdio>

#include "platform/files/report.h"

namespace {

const char* const header[] = {
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>",
    ("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.1//EN\" "
     "\"http://www.w3.org/TR/xhtml11/DTD/xhtml11.dtd\">"),
    "<html>",
    "  <head>",
    "    <title>DebugManager Test</title>",
    "    <link rel=\"stylesheet\" title=\"primary\" href=\"log.css\" type=\"text/css\"/>",
    "  </head>",
    "  <body>",
};

const char* const stars = "*********************************";

// Text as it must stand in the page: printable, with the characters that
// would start markup written as references, so that no message can break
// the page. In an attribute's quotes the quote is one of them; in text ">"
// is only where it would close "]]".
std::string pageText(std::string_view text, bool inQuotes = false) {
    std::string out;
    for (char c : printable(text)) {
        if (c == '&') {
            out += "&amp;";
        } else if (c == '<') {
            out += "&lt;";
        } else if (c == '>' && out.ends_with("]]")) {
            out += "&gt;";
        } else if (c == '"' && inQuotes) {
            out += "&quot;";
        } else {
            out += c;
        }
    }
    return out;
}

// Games started in one folder while its log is being written write theirs
// beside it, up to this many logs in all.
constexpr int logsOfOneFolder = 9;

// log.htm, then log-2.htm, log-3.htm and on.
std::string nthLogPath(const std::string& path, int n) {
    if (n == 1) {
        return path;
    }
    const std::size_t slash = path.find_last_of('/');
    const std::size_t dot = path.rfind('.');
    const std::size_t at =
        dot != std::string::npos && (slash == std::string::npos || dot > slash) ? dot : path.size();
    return path.substr(0, at) + "-" + std::to_string(n) + path.substr(at);
}

}  // namespace

DebugManager::DebugManager(const std::string& path, LocalClock clock)
    : path_(path), clock_(std::move(clock)) {
    openOwnLog();
    setClass("__sys");
    for (const char* line : header) {
        message_ << line;
        endMessage();
    }
    setClass("");
    writeBanner("Log Started ");
}

DebugManager::~DebugManager() {
    writeBanner("Log Ended ");
    setClass("__sys");
    message_ << "  </body>";
    endMessage();
    message_ << "</html>";
    endMessage();
    file_.close();
}

void DebugManager::writeBanner(const char* title) {
    const std::string stamp = timeStamp(clock_);
    setClass("h1");
    message_ << stars;
    endMessage();
    message_ << title << stamp;
    endMessage();
    message_ << stars;
    endMessage();
    setClass("");
}

void DebugManager::endMessage() {
    std::string line;
    // "__sys" lines are the page's own markup.
    if (class_ == "__sys") {
        line = message_.str();
    } else if (class_.empty()) {
        line = "    <div>" + pageText(message_.str()) + "</div>";
    } else {
        line = "    <div class=\"" + pageText(class_, true) + "\">" + pageText(message_.str()) +
               "</div>";
    }
    line += '\n';
    if (std::string reason; file_.isOpen() && !file_.write(line, reason)) {
        giveUp(reason);
    }
    message_.str("");
    message_.clear();
}

void DebugManager::openOwnLog() {
    std::string reason;
    FileWriter::Refusal refusal = file_.open(path_, reason);
    if (refusal == FileWriter::Refusal::CannotMake) {
        giveUp(reason);
    }
    if (refusal != FileWriter::Refusal::HeldByAnother) {
        return;
    }
    for (int n = 2; n <= logsOfOneFolder; ++n) {
        const std::string own = nthLogPath(path_, n);
        refusal = file_.open(own, reason);
        if (refusal == FileWriter::Refusal::None) {
            reportFault(path_, "another game is writing this log", "this game's log is " + own);
            path_ = own;
            return;
        }
        if (refusal == FileWriter::Refusal::CannotMake) {
            break;
        }
    }
    reportFault(path_, "another game is writing this log", "this game writes none");
}

// Once closed the file takes no more lines, so this is said once.
void DebugManager::giveUp(const std::string& reason) {
    file_.close();
    reportFault(path_, "the log cannot be written", reason);
}

std::string DebugManager::timeStamp(const LocalClock& clock) {
    std::tm local{};
    if (!clock || !clock(local)) {
        return "";
    }
    char text[96];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d %02d/%02d/%04d", local.tm_hour, local.tm_min,
                  local.tm_sec, local.tm_mday, local.tm_mon + 1, local.tm_year + 1900);
    return text;
}
