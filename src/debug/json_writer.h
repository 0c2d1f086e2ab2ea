#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Builds one JSON text. Output depends on nothing but the calls made (no
// locale, shortest round-trip numbers), so equal states give equal bytes.
// Objects and arrays go one member a line; inline arrays, and whatever they
// hold, stay on one line.
class JsonWriter {
  public:
    void beginObject();
    void endObject();
    void beginArray(bool inlineArray = false);
    void endArray();
    // Names the next value inside an object.
    void key(const std::string& name);

    void value(double number);
    void value(float number);
    void value(std::int64_t number);
    void value(int number) { value(static_cast<std::int64_t>(number)); }
    void value(unsigned number) { value(static_cast<std::int64_t>(number)); }
    void value(bool flag);
    void value(const std::string& text);
    void value(const char* text) { value(std::string(text)); }
    void null();

    template <class T>
    void field(const std::string& name, const T& v) {
        key(name);
        value(v);
    }

    // The text so far, ending in a newline once the outermost value is closed.
    const std::string& text() const { return out_; }

  private:
    struct Level {
        char closer;
        bool inlineLevel;
        bool empty;
    };
    void open(char opener, char closer, bool inlineLevel);
    void close();
    void beforeValue();
    void newline();
    void writeString(const std::string& text);
    template <class Number>
    void writeFloat(Number number);

    std::string out_;
    std::vector<Level> levels_;
    bool afterKey_ = false;
};
