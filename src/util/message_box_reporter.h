#pragma once

#include "util/engine_string.h"

// Collects a caption and a text and shows them in a blocking message box; the
// window code reports its fatal errors through the one global instance.
class MessageBoxReporter {
  public:
    class Caption {
      public:
        explicit Caption(MessageBoxReporter& reporter) : reporter_(reporter) {}
        MessageBoxReporter& operator<<(const char* text);

      private:
        MessageBoxReporter& reporter_;
    };

    Caption caption() { return Caption(*this); }
    MessageBoxReporter& operator<<(const char* text);
    MessageBoxReporter& operator<<(int value);
    // Shows the box, waits for it to close, then empties caption and text.
    MessageBoxReporter& show();

    const EngineString& text() const { return text_; }
    const EngineString& captionText() const { return caption_; }

  private:
    EngineString text_;
    EngineString caption_;
};

MessageBoxReporter& messageBoxReporter();
