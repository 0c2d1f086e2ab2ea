#pragma once

// The engine's own byte string on the C heap. Its growth rule is part of its
// contract: a buffer that is too small is replaced by one with 255 bytes to
// spare, and a buffer never shrinks. The characters are not kept terminated;
// c_str() writes the terminator into the spare byte it always has.
class EngineString {
  public:
    EngineString();
    // Room for n characters; a negative n counts as 0.
    explicit EngineString(int capacity);
    EngineString(const char* text);
    EngineString(const char* bytes, int count);
    EngineString(const EngineString& other);
    EngineString& operator=(const EngineString& other);
    ~EngineString();

    void assign(const EngineString& other);
    EngineString& append(const EngineString& other);
    EngineString& append(const char* text);
    EngineString& append(char c);

    EngineString& operator<<(const char* text) { return append(text); }
    EngineString& operator<<(const EngineString& other) { return append(other); }
    EngineString& operator<<(int value);

    // A range that leaves the string (including a negative start or count)
    // gives the text "Error" instead of reading outside the buffer.
    EngineString mid(int start, int count) const;
    EngineString left(int count) const { return mid(0, count); }
    EngineString right(int count) const { return mid(length_ - count, count); }

    const char* c_str() const;
    int length() const { return length_; }
    int capacity() const { return capacity_; }

    bool operator==(const EngineString& other) const;
    bool operator==(const char* text) const;

    EngineString toLower() const;
    EngineString toUpper() const;
    // The index-th word of those separated by spaces; empty when there is none.
    EngineString word(int index) const;
    // Decimal text with an optional leading '-', up to the first other
    // character; saturates instead of overflowing.
    int toInt() const;

    friend EngineString operator+(const EngineString& a, const EngineString& b);

  private:
    void grow(int needed);

    char* data_;
    int length_;
    int capacity_;
};
