#include "util/message_box_reporter.h"

#include "platform/win32/message_box.h"

MessageBoxReporter& MessageBoxReporter::Caption::operator<<(const char* text) {
    reporter_.caption_ << text;
    return reporter_;
}

MessageBoxReporter& MessageBoxReporter::operator<<(const char* text) {
    text_ << text;
    return *this;
}

MessageBoxReporter& MessageBoxReporter::operator<<(int value) {
    text_ << value;
    return *this;
}

MessageBoxReporter& MessageBoxReporter::show() {
    showMessageBox(text_.c_str(), caption_.c_str());
    text_.assign(EngineString());
    caption_.assign(EngineString());
    return *this;
}

MessageBoxReporter& messageBoxReporter() {
    static MessageBoxReporter reporter;
    return reporter;
}
